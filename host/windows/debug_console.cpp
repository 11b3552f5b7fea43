#include "debug_console.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

void reopenOnConsole(FILE *stream, DWORD standardHandle, int descriptor)
{
    FILE *reopened = nullptr;
    if (_wfreopen_s(&reopened, L"CONOUT$", L"w", stream) == 0)
        return;
    // The stream could not be reopened; its descriptor can still be pointed at the console, so
    // that at least what is written to the descriptor itself appears there.
    const int console = _open_osfhandle(reinterpret_cast<std::intptr_t>(GetStdHandle(standardHandle)), _O_TEXT);
    if (console != -1)
        _dup2(console, descriptor);
}

} // namespace

void openConsoleForDebugger()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent())
        return;
    if (!AllocConsole())
        return;
    reopenOnConsole(stdout, STD_OUTPUT_HANDLE, 1);
    reopenOnConsole(stderr, STD_ERROR_HANDLE, 2);
}
