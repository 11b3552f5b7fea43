/*
 * A set of live windows and one flag decide when the caller must register or unregister the class.
 */
#include "window_class_lifetime.h"

bool WindowClassLifetime::windowOpening(const void *window)
{
    _liveWindows.insert(window);
    return !_classRegistered;
}

void WindowClassLifetime::classRegistered()
{
    _classRegistered = true;
}

bool WindowClassLifetime::windowClosed(const void *window)
{
    // After a failed registration the flag is still false, so the window is dropped without an
    // unregistration.
    if (_liveWindows.erase(window) == 0 || !_liveWindows.empty() || !_classRegistered)
        return false;
    _classRegistered = false;
    return true;
}

std::size_t WindowClassLifetime::liveWindows() const
{
    return _liveWindows.size();
}

bool WindowClassLifetime::isClassRegistered() const
{
    return _classRegistered;
}
