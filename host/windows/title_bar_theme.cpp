#include "title_bar_theme.h"

#include "window_rules.h"

#include <dwmapi.h>

#include <optional>

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD immersiveDarkModeAttribute = 20;

std::optional<std::uint32_t> appsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

} // namespace

void applyTitleBarTheme(HWND window)
{
    const WindowRules::TitleBar titleBar = WindowRules::titleBarFor(appsUseLightTheme());
    if (titleBar == WindowRules::TitleBar::Unchanged)
        return;
    // Light is set explicitly too: the mode may have changed from dark while the program runs.
    const BOOL dark = titleBar == WindowRules::TitleBar::Dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, immersiveDarkModeAttribute, &dark, sizeof dark);
}
