#pragma once

class QQuickWindow;

// Runs the application on Windows: the view loaded by the engine is shown in the host's own
// native window (DPI-aware, title bar in the user's colour mode), with a console when debugged.
// Returns the exit code: the message loop's, or 1 when the window could not be made.
int runInNativeWindow(QQuickWindow &view);
