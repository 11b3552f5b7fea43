#pragma once

// A GUI program has no console. Started from a console, it writes to that one; started under a
// debugger without one, it gets a console of its own, so that its log is visible either way.
void openConsoleForDebugger();
