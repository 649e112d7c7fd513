#include "tests/support/message_boxes.h"

namespace {

HHOOK hook = nullptr;
std::vector<CaughtDialog> caught;
DialogDriver driver;

constexpr int kMessageBoxTextId = 0xFFFF;

std::wstring TextOf(HWND window)
{
    wchar_t buffer[1024] = L"";
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

bool IsDialog(HWND window)
{
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    return std::wstring(className) == L"#32770";
}

// The dialog is driven from its own message loop, once it is fully set up.
void CALLBACK DriveDialog(HWND dialog, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(dialog, timer);
    HWND textControl = GetDlgItem(dialog, kMessageBoxTextId);
    caught.push_back({TextOf(dialog), textControl ? TextOf(textControl) : L"",
                      static_cast<UINT>(GetWindowLongW(dialog, GWL_STYLE))});
    if (driver) driver(dialog);
    else PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        if (IsDialog(window)) SetTimer(window, 0x7E57, 1, DriveDialog);
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

}  // namespace

void StartCatchingDialogs()
{
    if (!hook) hook = SetWindowsHookExW(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
}

std::vector<CaughtDialog> TakeCaughtDialogs()
{
    std::vector<CaughtDialog> result;
    result.swap(caught);
    return result;
}

void SetDialogDriver(DialogDriver newDriver) { driver = std::move(newDriver); }
