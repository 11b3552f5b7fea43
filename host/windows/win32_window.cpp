#include "win32_window.h"

#include "title_bar_theme.h"
#include "window_class_lifetime.h"
#include "window_rules.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

#include <string_view>
#include <utility>

namespace {

constexpr wchar_t windowClassName[] = L"VELMO_PLAYER_WINDOW";
// The executable's icon in its resources (velmo_player.rc).
constexpr WORD iconResource = 101;

// Windows registers window classes per process, so their bookkeeping is per process too.
WindowClassLifetime windowClass;

bool registerWindowClass(WNDPROC procedure)
{
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.style = CS_HREDRAW | CS_VREDRAW;
    description.lpfnWndProc = procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hIcon = LoadIconW(description.hInstance, MAKEINTRESOURCEW(iconResource));
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.lpszClassName = windowClassName;
    return RegisterClassExW(&description) != 0;
}

UINT dpiOfMonitorNearest(POINT point)
{
    const HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    UINT dpiX = USER_DEFAULT_SCREEN_DPI;
    UINT dpiY = USER_DEFAULT_SCREEN_DPI;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return USER_DEFAULT_SCREEN_DPI;
    return dpiX;
}

// A process that is per-monitor DPI aware in the first version scales the title bar and the
// frame only when asked; Windows 10 before 1607 lacks the call, hence the look-up at run time.
void enableNonClientDpiScaling(HWND window)
{
    const HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScaling = BOOL(WINAPI *)(HWND);
    if (const FARPROC found = GetProcAddress(user32, "EnableNonClientDpiScaling"))
        reinterpret_cast<EnableNonClientDpiScaling>(reinterpret_cast<void (*)()>(found))(window);
    FreeLibrary(user32);
}

bool isColourModeChange(LPARAM lparam)
{
    return lparam != 0 && std::wstring_view(reinterpret_cast<const wchar_t *>(lparam)) == L"ImmersiveColorSet";
}

} // namespace

Win32Window::~Win32Window()
{
    destroy();
}

bool Win32Window::create(const std::wstring &title, Point origin, Size size)
{
    destroy();
    if (windowClass.windowOpening(this)) {
        if (!registerWindowClass(windowProcedure)) {
            releaseWindowClass();
            return false;
        }
        windowClass.classRegistered();
    }

    const UINT dpi = dpiOfMonitorNearest({origin.x, origin.y});
    const WindowRules::Rect frame = WindowRules::scaledToDpi({origin.x, origin.y, size.width, size.height}, dpi);
    const HWND window = CreateWindowExW(0, windowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, frame.x, frame.y,
                                        frame.width, frame.height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window) {
        releaseWindowClass();
        return false;
    }
    _destroyHookDue = true;
    applyTitleBarTheme(window);
    return onCreate();
}

void Win32Window::show()
{
    ShowWindow(_window, SW_SHOWNORMAL);
}

void Win32Window::destroy()
{
    runDestroyHook();
    if (_window)
        DestroyWindow(std::exchange(_window, nullptr));
    // Only now: a class cannot be unregistered while a window of it exists, and a window closed
    // by the user still exists while its destroy message is handled.
    releaseWindowClass();
}

void Win32Window::setChildContent(HWND content)
{
    _childContent = content;
    SetParent(content, _window);
    fitChildContent();
    SetFocus(content);
}

void Win32Window::setQuitOnClose(bool quitOnClose)
{
    _quitOnClose = quitOnClose;
}

void Win32Window::setCloaked(bool cloaked)
{
    const BOOL value = cloaked ? TRUE : FALSE;
    DwmSetWindowAttribute(_window, DWMWA_CLOAK, &value, sizeof value);
}

HWND Win32Window::handle() const
{
    return _window;
}

RECT Win32Window::clientArea() const
{
    RECT area{};
    GetClientRect(_window, &area);
    return area;
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // The content is a child: it goes with this window.
        _window = nullptr;
        _childContent = nullptr;
        runDestroyHook();
        if (_quitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        fitChildContent();
        return 0;
    case WM_ACTIVATE:
        // Only when activated: setting the focus while losing activation would take it back.
        if (_childContent && LOWORD(wparam) != WA_INACTIVE)
            SetFocus(_childContent);
        return 0;
    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    case WM_SETTINGCHANGE:
        // Switching between the light and the dark app mode is announced as this setting.
        if (isColourModeChange(lparam))
            applyTitleBarTheme(window);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::onCreate()
{
    return true;
}

void Win32Window::onDestroy() {}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        auto *self = static_cast<Win32Window *>(reinterpret_cast<const CREATESTRUCTW *>(lparam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->_window = window;
    } else if (auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        return self->messageHandler(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::fitChildContent()
{
    if (!_childContent)
        return;
    const RECT area = clientArea();
    MoveWindow(_childContent, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

void Win32Window::runDestroyHook()
{
    if (std::exchange(_destroyHookDue, false))
        onDestroy();
}

void Win32Window::releaseWindowClass()
{
    if (windowClass.windowClosed(this))
        UnregisterClassW(windowClassName, GetModuleHandleW(nullptr));
}
