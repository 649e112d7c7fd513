#include <windows.h>

#include "app/main_window.h"
#include "crash/crash_filter.h"
#include "reader/startup.h"
#include "res/resource.h"

// The command line is ignored: documents come only from the context menu or a drop.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    InstallCrashFilter();
    RegisterMainWindowClass(instance);
    HWND window = CreateMainWindow(instance);
    if (!window) return 0;

    // The first size and paint messages arrive here, before the reader is started.
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    StartGdiplus();
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_QUILLET));
    ReaderStartUp();
    InvalidateRect(window, nullptr, FALSE);

    const int exitCode = RunMessageLoop(accelerators);
    ShutDownReader();
    return exitCode;
}
