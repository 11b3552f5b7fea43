#pragma once

#include <windows.h>

// Gives the window's title bar the user's app colour mode (dark or light); without a stored
// choice the system's default stays.
void applyTitleBarTheme(HWND window);
