// The host: makes the application object and the engine, hands over to the application's entry,
// and shows the window only once its first frame has been drawn.

#include "local_playlist_address.h"
#include "main.h"
#include "single_instance.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_WIN
#include "windows/qt/windows_host.h"
#endif

Q_LOGGING_CATEGORY(lcHost, "velmo.startup")

int main(int argc, char *argv[])
{
    // The video output renders through OpenGL; this must be chosen before any window exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Velmo Player"));
    QGuiApplication::setOrganizationName(QStringLiteral("Velmo"));
    // The installed menu entry's name: the desktop matches the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.velmo.Player"));

    QCommandLineParser arguments;
    arguments.setApplicationDescription(QStringLiteral("Velmo Player: opens the playlist file or address given, if any."));
    arguments.addHelpOption();
    arguments.addPositionalArgument(QStringLiteral("FILE_OR_URL"), QStringLiteral("A playlist file or its http(s) address"),
                                    QStringLiteral("[FILE_OR_URL]"));
    arguments.process(application);
    const QString asked = arguments.positionalArguments().value(0);
    const QString address = asked.isEmpty() ? QString() : LocalPlaylistAddress::fromOutside(asked, QDir::currentPath());
    // One window per session: a player already running takes the playlist and comes forward.
    if (SingleInstance::handToRunning(address))
        return 0;

    // Every service of the application, made once; it outlives the user interface that uses it.
    VelmoApp::Application app;
    app.open(address);
    QQmlApplicationEngine engine;
    if (!app.start(engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
#ifdef Q_OS_WIN
    // Shown in the host's own native window: per-monitor DPI and the user's title bar colour.
    return runInNativeWindow(*window);
#endif

    // Drawn but transparent until the first frame is on screen, so no empty window flashes up.
    window->setOpacity(0.0);
    // bench/startup_memory.py waits for the "first frame" line.
    QObject::connect(window, &QQuickWindow::frameSwapped, window,
                     [window] {
                         window->setOpacity(1.0);
                         qCInfo(lcHost) << "first frame";
#ifdef __GLIBC__
                         // Loading the interface leaves freed scratch memory in the heap; hand it
                         // back once things have settled.
                         QTimer::singleShot(2000, [] { malloc_trim(0); });
#endif
                     },
                     Qt::SingleShotConnection);
    window->show();
    // Where no window manager hands the new window the keyboard (a TV box, a kiosk), a user
    // without a mouse could not even answer the agreement of the first start.
    window->requestActivate();
    return QGuiApplication::exec();
}
