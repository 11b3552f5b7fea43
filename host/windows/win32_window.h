#pragma once

// A plain Win32 top-level window that is DPI-aware and follows the user's colour mode, and that
// hosts one child window as its content (sized to the client area, given the keyboard focus).
// Derived windows fill it in their on-create hook and let go of it in their on-destroy hook.

#include <windows.h>

#include <string>

class Win32Window
{
public:
    struct Point
    {
        int x = 0;
        int y = 0;
    };
    struct Size
    {
        int width = 0;
        int height = 0;
    };

    Win32Window() = default;
    // A derived class whose on-destroy hook releases something calls destroy() in its own
    // destructor: by the time this one runs, the derived hook can no longer be reached.
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window with the title, at the origin and the size in logical pixels, on the
    // monitor nearest to the origin. Hidden until show(). False when the window or the on-create
    // hook failed.
    bool create(const std::wstring &title, Point origin, Size size);
    void show();
    // Closes the window and ends its use of the window class. Any number of calls, and the
    // window's own destroy message, release it once.
    void destroy();

    // Makes the given window the content: a child filling the client area, with the focus.
    void setChildContent(HWND content);
    // When set, the closing of this window ends the thread's message loop (exit code 0).
    void setQuitOnClose(bool quitOnClose);
    // A cloaked window counts as shown (it is laid out and its content paints) but the desktop
    // does not compose it onto the screen.
    void setCloaked(bool cloaked);

    [[nodiscard]] HWND handle() const;
    [[nodiscard]] RECT clientArea() const;

protected:
    // Every message of the window; the default handles size, focus, DPI, colour mode and
    // destruction, and gives the rest to DefWindowProc.
    virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    // After the window has been created, before it is shown. False fails create().
    virtual bool onCreate();
    // Once per created window, when it goes.
    virtual void onDestroy();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    void fitChildContent();
    void runDestroyHook();
    void releaseWindowClass();

    HWND _window = nullptr;
    HWND _childContent = nullptr;
    bool _quitOnClose = false;
    bool _destroyHookDue = false;
};
