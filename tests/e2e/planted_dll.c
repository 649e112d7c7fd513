/* A look-alike of a system DLL, planted beside a copy of quillet.exe by the planted-DLL test.
 * Loading it leaves NAME.loaded beside it (NAME being its own file name without ".dll") and ends
 * the process at once with exit code 86, so a test sees both that and why. */
#include <windows.h>
#include <wchar.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH + 8];
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length > 4 && length < MAX_PATH) {
        wcscpy(path + length - 4, L".loaded");
        HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    }
    TerminateProcess(GetCurrentProcess(), 86);
    return FALSE;
}
