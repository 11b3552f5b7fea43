#include "engine_window.h"

#include <QLoggingCategory>
#include <QQuickWindow>

Q_DECLARE_LOGGING_CATEGORY(lcHost)

EngineWindow::EngineWindow(QQuickWindow &view)
    : _view(view)
{
}

EngineWindow::~EngineWindow()
{
    // Here, while the hook below can still be reached.
    destroy();
}

LRESULT EngineWindow::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // Windows tells only top-level windows that fonts were added or removed. Qt keeps its own
    // font database and the application embeds its fonts, so there is nothing to reload here;
    // the view's window still hears of it, as it would as a top-level window.
    if (message == WM_FONTCHANGE && _view.handle())
        SendMessageW(reinterpret_cast<HWND>(_view.winId()), message, wparam, lparam);
    return Win32Window::messageHandler(window, message, wparam, lparam);
}

bool EngineWindow::onCreate()
{
    if (!Win32Window::onCreate())
        return false;
    _host.reset(QWindow::fromWinId(reinterpret_cast<WId>(handle())));
    if (!_host)
        return false;
    _view.setParent(_host.get());
    _view.show();
    setChildContent(reinterpret_cast<HWND>(_view.winId()));

    // Qt draws only into a window that is on the screen, so this one is shown cloaked and
    // uncloaked by the first frame: no empty window flashes up before the application is drawn.
    setCloaked(true);
    show();
    _firstFrame = QObject::connect(&_view, &QQuickWindow::frameSwapped, &_view,
                                   [this] {
                                       setCloaked(false);
                                       qCInfo(lcHost) << "first frame";
                                   },
                                   Qt::SingleShotConnection);
    _view.requestUpdate();
    return true;
}

void EngineWindow::onDestroy()
{
    QObject::disconnect(_firstFrame);
    // The view's native window is a child of this one, which Windows would destroy behind Qt's
    // back: Qt lets go of it first. The view itself stays the engine's, and no child of the
    // stand-in, which would otherwise delete it.
    _view.destroy();
    _view.setParent(nullptr);
    _host.reset();
}
