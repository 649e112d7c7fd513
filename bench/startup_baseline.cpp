// The start-up's baseline: the program's own start without the reader. It calls the program's
// start itself (the DLL search, the crash filter, the DLLs, the window, GDI+), so that the two
// start alike, then runs the message loop. The reader is never started, so its paints only clear
// the back buffer.
#include <windows.h>

#include "app/main_window.h"
#include "app/program_start.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const ProgramStart start = StartProgram(instance, showCommand);
    if (!start.window) return 0;
    InvalidateRect(start.window, nullptr, FALSE);
    return RunMessageLoop(start.accelerators);
}
