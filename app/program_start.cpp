#include "app/program_start.h"

#include "app/main_window.h"
#include "crash/crash_filter.h"
#include "platform/dll_search.h"
#include "platform/system_dlls.h"
#include "reader/startup.h"
#include "res/resource.h"

ProgramStart StartProgram(HINSTANCE instance, int showCommand)
{
    // No DLL is ever loaded from the program's folder, where a download may have left a
    // look-alike: the search is narrowed first, before anything loads one by name. The crash
    // filter comes next, as it loads dbghelp, and before the loads that run other DLLs' code.
    RestrictDllSearchToSystem32();
    InstallCrashFilter();
    PreloadDialogDlls();
    LoadSystemDlls();
    RegisterMainWindowClass(instance);
    ProgramStart start;
    start.window = CreateMainWindow(instance);
    if (!start.window) return start;

    // The first size and paint messages arrive here, before the reader is started.
    ShowWindow(start.window, showCommand);
    UpdateWindow(start.window);
    StartGdiplus();
    start.accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_QUILLET));
    return start;
}
