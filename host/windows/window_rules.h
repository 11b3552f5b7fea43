#pragma once

// The decisions of the Windows host that do not need Windows, kept apart so that they are tested
// on every platform: where the window goes on a given monitor, and what the title bar looks like.

#include <cstdint>
#include <optional>

namespace WindowRules {

struct Rect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect &, const Rect &) = default;
};

// Windows places and sizes a window in the physical pixels of its monitor; the host asks for it
// in logical pixels (96 DPI). Each value is scaled by dpi / 96 and truncated, as Windows does.
[[nodiscard]] Rect scaledToDpi(const Rect &logical, unsigned dpi);

enum class TitleBar { Unchanged, Dark, Light };

// The title bar follows the user's app colour mode, read from the registry value
// "AppsUseLightTheme". Without a value the system's default stays; the bar is dark exactly when
// the value is 0.
[[nodiscard]] TitleBar titleBarFor(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace WindowRules
