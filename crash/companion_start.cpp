#include "crash/companion_start.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace {
constexpr wchar_t kCompanionName[] = L"ZidaRevoda.exe";
constexpr DWORD kPathSize = 1024;
wchar_t companionPath[kPathSize];
}  // namespace

// By full path only: a bare name is searched for in the current directory first, and the Open
// dialog moves that to wherever the user browsed, so a file of that name beside a book would run.
void PrepareCompanion()
{
    companionPath[0] = L'\0';
    wchar_t path[kPathSize];
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathSize);
    if (length == 0 || length >= kPathSize) return;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (slash == nullptr) return;
    const size_t folderLength = static_cast<size_t>(slash + 1 - path);
    if (folderLength + wcslen(kCompanionName) >= kPathSize) return;
    wcscpy(slash + 1, kCompanionName);
    wcscpy(companionPath, path);
}

void StartCompanion(const wchar_t* dumpPath)
{
    if (companionPath[0] == L'\0') return;
    const DWORD attributes = GetFileAttributesW(companionPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    SHELLEXECUTEINFOW start = {};
    start.cbSize = sizeof start;
    // A companion unpacked from a downloaded zip carries the download's mark, and the zone check
    // would hold its start behind a "do you want to run this file?" prompt that a user who just
    // lost the program may not answer; no error box either. The call returns once the process is
    // made, since this process ends right after.
    start.fMask = SEE_MASK_NOZONECHECKS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.lpVerb = L"open";
    start.lpFile = companionPath;
    start.lpParameters = dumpPath;
    start.nShow = SW_SHOW;
    ShellExecuteExW(&start);
}
