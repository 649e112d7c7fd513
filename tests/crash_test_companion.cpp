// Stands in for the companion program: writes its whole command line (UTF-16) into
// "companion-command-line.txt" in its own folder.
#include <windows.h>

#include <cwchar>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t path[1024];
    const DWORD length = GetModuleFileNameW(nullptr, path, 1024);
    if (length == 0 || length >= 1024) return 1;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash) return 1;
    slash[1] = L'\0';
    const std::wstring record = std::wstring(path) + L"companion-command-line.txt";
    const std::wstring partial = record + L".part";

    // Written under another name first, so that a reader never sees half of it.
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const wchar_t* commandLine = GetCommandLineW();
    DWORD written = 0;
    WriteFile(file, commandLine, static_cast<DWORD>(wcslen(commandLine) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
