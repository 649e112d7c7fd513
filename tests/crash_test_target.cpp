// Installs the program's crash filter and then faults as its first argument says: "access",
// "divide" or "stack". With "--box-record FILE" after it, a watcher thread writes the caption,
// the text, the owner and the visible buttons of the first message box of the process into FILE
// (UTF-16) and presses its OK button.
#include <windows.h>

#include <cwchar>
#include <string>

#include "crash/crash_filter.h"

namespace {

const wchar_t* boxRecordPath = nullptr;
volatile int zero = 0;
volatile int one = 1;  // both volatile, or 1 / x compiles to a comparison
volatile int keepRecursing = 1;

std::wstring TextOf(HWND window)
{
    wchar_t buffer[1024] = L"";
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

BOOL CALLBACK FindOwnMessageBox(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    if (process != GetCurrentProcessId() || wcscmp(className, L"#32770") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void RecordBox(HWND box)
{
    std::wstring record = L"caption=" + TextOf(box) + L"\n";
    HWND text = GetDlgItem(box, 0xFFFF);
    record += L"text=" + (text ? TextOf(text) : std::wstring()) + L"\n";
    record += GetWindow(box, GW_OWNER) ? L"owner=yes\n" : L"owner=none\n";
    record += L"buttons=";
    for (int id = IDOK; id <= IDCONTINUE; ++id) {
        HWND button = GetDlgItem(box, id);
        if (button && IsWindowVisible(button)) record += std::to_wstring(id) + L" ";
    }
    record += L"\n";
    HANDLE file = CreateFileW(boxRecordPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

// Message boxes of other threads cannot be hooked from here, so the watcher looks for them.
DWORD WINAPI WatchForMessageBox(void*)
{
    for (int tries = 0; tries < 3000; ++tries) {
        HWND box = nullptr;
        EnumWindows(FindOwnMessageBox, reinterpret_cast<LPARAM>(&box));
        if (box) {
            Sleep(100);  // lets the box finish setting up its text and buttons
            RecordBox(box);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        Sleep(20);
    }
    return 0;
}

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char block[512];
    block[0] = static_cast<char>(depth);
    if (!keepRecursing) return block[0];
    return Recurse(depth + 1) + block[0];
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    InstallCrashFilter();
    if (argc >= 4 && wcscmp(argv[2], L"--box-record") == 0) {
        boxRecordPath = argv[3];
        CloseHandle(CreateThread(nullptr, 0, WatchForMessageBox, nullptr, 0, nullptr));
    }
    const std::wstring fault = argc >= 2 ? argv[1] : L"";
    if (fault == L"access") *static_cast<volatile int*>(nullptr) = 1;
    if (fault == L"divide") return one / zero;
    if (fault == L"stack") return Recurse(0);
    return 2;
}
