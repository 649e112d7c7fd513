#include <windows.h>

#include "platform/dll_search.h"
#include "companion/report.h"

// Started after Quillet crashed, with the dump's path as the whole parameter string.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // The shell loads DLLs by name to open the folder; none may come from beside the program.
    RestrictDllSearchToSystem32();
    PreloadDialogDlls();
    const std::wstring dumpPath = ParameterString(GetCommandLineW());
    if (AskToOpenReportFolder(dumpPath)) OpenReportFolder(dumpPath);
    return 0;
}
