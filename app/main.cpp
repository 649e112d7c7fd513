#include <windows.h>

#include "app/main_window.h"
#include "app/program_start.h"
#include "reader/startup.h"

// The command line is ignored: documents come only from the context menu or a drop.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    const ProgramStart start = StartProgram(instance, showCommand);
    if (!start.window) return 0;
    ReaderStartUp();
    InvalidateRect(start.window, nullptr, FALSE);

    const int exitCode = RunMessageLoop(start.accelerators);
    ShutDownReader();
    return exitCode;
}
