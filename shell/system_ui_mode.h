#pragma once

class QWindow;

// The window's two display modes as the player uses them: immersive (the whole screen, nothing
// of the desktop around it) and edge-to-edge (the window as it was before).
namespace SystemUiMode {

// Full screen; remembers whether the window was maximised, for setEdgeToEdge.
void setImmersive(QWindow *window);
// Back to the window's earlier state; nothing when it is not in full screen.
void setEdgeToEdge(QWindow *window);

} // namespace SystemUiMode
