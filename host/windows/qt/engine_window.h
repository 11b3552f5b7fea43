#pragma once

// The host's native window on Windows with the application's Qt Quick window as its content.
// The native window is created hidden from view and appears with the content's first frame.

#include "win32_window.h"

#include <QMetaObject>

#include <memory>

class QQuickWindow;
class QWindow;

class EngineWindow : public Win32Window
{
public:
    // The view belongs to the QML engine that loaded it and outlives this window.
    explicit EngineWindow(QQuickWindow &view);
    ~EngineWindow() override;

protected:
    LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool onCreate() override;
    void onDestroy() override;

private:
    QQuickWindow &_view;
    // Qt's stand-in for the native window, the parent of the view while it is hosted here.
    std::unique_ptr<QWindow> _host;
    QMetaObject::Connection _firstFrame;
};
