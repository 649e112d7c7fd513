/*
 * Takes the dump's path out of a raw command line, asks the user about it and shows its folder.
 * The parsed path goes to the question and, after a yes, to the opening step. An empty path means
 * no dump is known, so the question becomes a plain notice.
 */
#include "companion/report.h"

#include <windows.h>
#include <shellapi.h>

namespace {

constexpr wchar_t kCaption[] = L"Quillet";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::wstring ParameterString(const wchar_t* commandLine)
{
    const wchar_t* p = commandLine;
    while (IsBlank(*p)) ++p;
    // A quoted program name ends at its closing quote, an unquoted one at the first blank.
    if (*p == L'"') {
        ++p;
        while (*p != L'\0' && *p != L'"') ++p;
        // Without a closing quote the scan stops at the terminator, and the parameters come out
        // empty.
        if (*p == L'"') ++p;
    } else {
        while (*p != L'\0' && !IsBlank(*p)) ++p;
    }

    std::wstring parameters(p);
    const size_t first = parameters.find_first_not_of(L" \t");
    // Only blanks are left; substr would throw on npos.
    if (first == std::wstring::npos) return L"";
    parameters = parameters.substr(first, parameters.find_last_not_of(L" \t") - first + 1);
    // The size check keeps a lone quote from counting as both ends.
    if (parameters.size() >= 2 && parameters.front() == L'"' && parameters.back() == L'"')
        parameters = parameters.substr(1, parameters.size() - 2);
    return parameters;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'\\');
    // C:\d\x.dmp has its last backslash at index 4, so five characters remain: C:\d\.
    return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

bool AskToOpenReportFolder(const std::wstring& dumpPath)
{
    if (dumpPath.empty()) {
        MessageBoxW(nullptr, L"Quillet stopped unexpectedly.", kCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    const std::wstring message = L"Quillet stopped unexpectedly.\n\nA crash report was saved as:\n" + dumpPath +
                                 L"\n\nOpen its folder?";
    return MessageBoxW(nullptr, message.c_str(), kCaption, MB_YESNO | MB_ICONERROR) == IDYES;
}

void OpenReportFolder(const std::wstring& dumpPath)
{
    const std::wstring folder = FolderOf(dumpPath);
    if (folder.empty()) return;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // The invalid value has every bit set and would pass the directory test alone.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    ShellExecuteW(nullptr, L"explore", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
