#include "tests/support/test_window.h"

#include "app/main_window.h"
#include "reader/reader.h"
#include "reader/startup.h"
#include "platform/system_dlls.h"

namespace {

HWND window = nullptr;
bool readerStarted = false;

}  // namespace

HWND StartTestWindow()
{
    if (window) return window;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterMainWindowClass(instance);
    window = CreateMainWindow(instance);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    PumpMessages();
    return window;
}

HWND StartTestReader()
{
    StartTestWindow();
    if (!readerStarted) {
        LoadSystemDlls();
        StartGdiplus();
        ReaderStartUp();
        readerStarted = true;
        PumpMessages();
    }
    return window;
}

void PumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void SetClientSize(HWND target, int width, int height)
{
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongW(target, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(target, GWL_EXSTYLE)));
    SetWindowPos(target, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOMOVE);
}

void ResizeClient(HWND target, int width, int height)
{
    SetClientSize(target, width, height);
    PumpMessages();
}

void DeleteSettingsKey() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }
