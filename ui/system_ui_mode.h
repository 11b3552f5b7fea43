#pragma once

class QWindow;

// The window's two display modes as the player uses them: immersive (the whole screen, nothing
// of the desktop around it) and edge-to-edge (the window as it was before), and the screen
// orientations that ordinary screens allow.
namespace SystemUiMode {

// Full screen; remembers whether the window was maximised, for setEdgeToEdge.
void setImmersive(QWindow *window);
// Back to the window's earlier state; nothing when it is not in full screen.
void setEdgeToEdge(QWindow *window);
// Ordinary screens are portrait-only where the platform has orientations (after the player leaves
// full screen, or the player or the expanded mini player closes). A desktop window has none, so
// there is nothing to ask for.
void setOrientationForScreen();

} // namespace SystemUiMode
