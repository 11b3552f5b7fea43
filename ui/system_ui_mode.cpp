#include "system_ui_mode.h"

#include <QVariant>
#include <QWindow>

namespace {
// Kept on the window itself: the player and the mini player both switch the same window.
constexpr const char *wasMaximizedProperty = "_velmoWasMaximized";
}

namespace SystemUiMode {

void setImmersive(QWindow *window)
{
    if (!window || window->visibility() == QWindow::FullScreen)
        return;
    window->setProperty(wasMaximizedProperty, window->visibility() == QWindow::Maximized);
    window->showFullScreen();
}

void setEdgeToEdge(QWindow *window)
{
    if (!window || window->visibility() != QWindow::FullScreen)
        return;
    if (window->property(wasMaximizedProperty).toBool())
        window->showMaximized();
    else
        window->showNormal();
}

void setOrientationForScreen()
{
}

} // namespace SystemUiMode
