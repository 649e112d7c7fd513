#include <windows.h>

#include "platform/dll_search.h"
#include "app/main_window.h"
#include "crash/crash_filter.h"
#include "reader/startup.h"
#include "platform/system_dlls.h"
#include "res/resource.h"

// The command line is ignored: documents come only from the context menu or a drop.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // No DLL is ever loaded from the program's folder, where a download may have left a
    // look-alike: the search is narrowed first, before anything loads one by name. The crash
    // filter comes next, as it loads dbghelp, and before the loads that run other DLLs' code.
    RestrictDllSearchToSystem32();
    InstallCrashFilter();
    PreloadDialogDlls();
    LoadSystemDlls();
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
