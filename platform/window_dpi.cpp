#include "platform/window_dpi.h"

#include <cstring>

#include "platform/owners.h"

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Windows 7 and 8 have no GetDpiForWindow; its user32 is in every process that has windows.
GetDpiForWindowFunction FindGetDpiForWindow()
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const FARPROC found = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
    GetDpiForWindowFunction function = nullptr;
    static_assert(sizeof function == sizeof found, "function pointers of one size");
    std::memcpy(&function, &found, sizeof function);
    return function;
}

}  // namespace

int WindowDpi(HWND window)
{
    static const GetDpiForWindowFunction getDpiForWindow = FindGetDpiForWindow();
    // GetDpiForWindow gives 0 for a handle that is no window.
    const UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int SystemDpi()
{
    const WindowDc screen(nullptr);
    const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : 96;
}
