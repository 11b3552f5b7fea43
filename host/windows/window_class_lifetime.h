#pragma once

// The bookkeeping of the one window class that every host window uses. A class is registered
// once per process, before its first window, and may only be unregistered once no window of it
// is left. A window can report that it has gone more than once (its own destroy message, an
// explicit destroy, its destructor): only the first report counts.

#include <cstddef>
#include <set>

class WindowClassLifetime
{
public:
    // A window (any key that stands for it while it lives) is about to be created with the class.
    // True when the class is not registered: the caller registers it first and, when that
    // succeeds, reports classRegistered().
    [[nodiscard]] bool windowOpening(const void *window);
    void classRegistered();

    // The window no longer uses the class; further reports for it change nothing. True exactly
    // when it was the last window of a registered class: the caller unregisters the class now.
    [[nodiscard]] bool windowClosed(const void *window);

    [[nodiscard]] std::size_t liveWindows() const;
    [[nodiscard]] bool isClassRegistered() const;

private:
    std::set<const void *> _liveWindows;
    bool _classRegistered = false;
};
