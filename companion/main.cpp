#include <windows.h>

#include "companion/report.h"

// Started after Quillet crashed, with the dump's path as the whole parameter string.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring dumpPath = ParameterString(GetCommandLineW());
    if (AskToOpenReportFolder(dumpPath)) OpenReportFolder(dumpPath);
    return 0;
}
