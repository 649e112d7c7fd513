// The start-up's baseline: the program's own start without the reader. It narrows the DLL search,
// loads the same DLLs, installs the crash filter, registers the same window class and shows a
// window of it, starts GDI+ and runs the message loop. The reader is never started, so its
// paints only clear the back buffer.
#include <windows.h>

#include "platform/dll_search.h"
#include "app/main_window.h"
#include "crash/crash_filter.h"
#include "platform/system_dlls.h"
#include "res/resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    RestrictDllSearchToSystem32();
    PreloadDialogDlls();
    LoadSystemDlls();
    InstallCrashFilter();
    RegisterMainWindowClass(instance);
    HWND window = CreateMainWindow(instance);
    if (!window) return 0;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    StartGdiplus();
    HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDA_QUILLET));
    InvalidateRect(window, nullptr, FALSE);
    return RunMessageLoop(accelerators);
}
