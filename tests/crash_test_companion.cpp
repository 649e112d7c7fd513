// Stands in for the companion program: writes its whole command line (UTF-16) into
// "companion-command-line.txt" in its own folder, or in the temporary folder where its own folder
// refuses new files, and adds a line to "companion-starts.txt" beside it for each start.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// Appended, so that two starts at once are both counted.
bool CountStart(const std::wstring& folder)
{
    const std::wstring count = folder + L"companion-starts.txt";
    HANDLE file = CreateFileW(count.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL done = WriteFile(file, L"started\n", 8 * sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
    return done != 0;
}

// Written under another name first, so that a reader never sees half of it.
bool WriteRecord(const std::wstring& folder)
{
    if (!CountStart(folder)) return false;
    const std::wstring record = folder + L"companion-command-line.txt";
    const std::wstring partial = record + L".part";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const wchar_t* commandLine = GetCommandLineW();
    DWORD written = 0;
    WriteFile(file, commandLine, static_cast<DWORD>(wcslen(commandLine) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t path[1024];
    const DWORD length = GetModuleFileNameW(nullptr, path, 1024);
    if (length == 0 || length >= 1024) return 1;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash) return 1;
    slash[1] = L'\0';
    if (WriteRecord(path)) return 0;
    wchar_t temp[MAX_PATH];
    const DWORD tempLength = GetTempPathW(MAX_PATH, temp);
    return tempLength > 0 && tempLength < MAX_PATH && WriteRecord(temp) ? 0 : 1;
}
