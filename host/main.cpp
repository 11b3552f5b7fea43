// The host: makes the application object and the engine, hands over to the application's entry,
// and shows the window only once its first frame has been drawn.

#include "main.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

int main(int argc, char *argv[])
{
    // The video output renders through OpenGL; this must be chosen before any window exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmo Player"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmo"));

    QQmlApplicationEngine engine;
    if (!VelmoApp::main(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    // Drawn but transparent until the first frame is on screen, so no empty window flashes up.
    window->setOpacity(0.0);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window] { window->setOpacity(1.0); },
                     Qt::SingleShotConnection);
    window->show();
    return QGuiApplication::exec();
}
