#include "windows_host.h"

#include "com_apartment.h"
#include "debug_console.h"
#include "engine_window.h"

#include <QGuiApplication>
#include <QQuickWindow>

int runInNativeWindow(QQuickWindow &view)
{
    openConsoleForDebugger();
    const ComApartment com;
    EngineWindow window(view);
    // Where and how large the application's root asks to be, in logical pixels.
    if (!window.create(view.title().toStdWString(), {view.x(), view.y()}, {view.width(), view.height()}))
        return 1;
    // Closing the window posts the quit message with 0, which ends Qt's loop (it pumps the
    // thread's Win32 messages, this window's among them).
    window.setQuitOnClose(true);
    return QGuiApplication::exec();
}
