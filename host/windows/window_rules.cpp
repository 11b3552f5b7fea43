#include "window_rules.h"

namespace WindowRules {

namespace {

constexpr long long logicalDpi = 96;

// In integers: with the scale as a floating-point factor some exact products come out a hair
// below the whole number and are truncated one pixel short (240 at 98 DPI gives 244, not 245).
int scaled(int value, unsigned dpi)
{
    return static_cast<int>(static_cast<long long>(value) * dpi / logicalDpi);
}

} // namespace

Rect scaledToDpi(const Rect &logical, unsigned dpi)
{
    return {scaled(logical.x, dpi), scaled(logical.y, dpi), scaled(logical.width, dpi),
            scaled(logical.height, dpi)};
}

TitleBar titleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return TitleBar::Unchanged;
    return *appsUseLightTheme == 0 ? TitleBar::Dark : TitleBar::Light;
}

} // namespace WindowRules
