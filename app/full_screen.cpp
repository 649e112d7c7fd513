#include "app/full_screen.h"

#include <windows.h>

#include "reader/reader.h"

namespace {

// A popup without a frame that clips its children and siblings.
constexpr LONG kFullScreenStyle = static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
static_assert(static_cast<unsigned long>(kFullScreenStyle) == 0x96000000, "the full-screen style");

RECT windowedRect;
LONG windowedStyle;
DEVMODEW displaySettings;

// Tries the display devices 2, 1 and 0; device 0 is taken when neither of the others holds the
// point. Gives false when none of them can be enumerated with its current settings.
bool FindMonitorHolding(POINT centre, RECT* monitor)
{
    for (DWORD index = 3; index-- > 0;) {
        DISPLAY_DEVICEW device{};
        device.cb = sizeof device;
        if (!EnumDisplayDevicesW(nullptr, index, &device, 0)) continue;
        displaySettings = DEVMODEW{};
        displaySettings.dmSize = sizeof displaySettings;
        if (!EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &displaySettings)) continue;
        const LONG left = displaySettings.dmPosition.x;
        const LONG top = displaySettings.dmPosition.y;
        const RECT rect{left, top, left + static_cast<LONG>(displaySettings.dmPelsWidth),
                        top + static_cast<LONG>(displaySettings.dmPelsHeight)};
        if (PtInRect(&rect, centre) || index == 0) {
            *monitor = rect;
            return true;
        }
    }
    return false;
}

void EnterFullScreen(HWND window)
{
    GetWindowRect(window, &windowedRect);
    const POINT centre{(windowedRect.left + windowedRect.right) / 2, (windowedRect.top + windowedRect.bottom) / 2};
    RECT monitor{};
    if (!FindMonitorHolding(centre, &monitor)) return;
    windowedStyle = GetWindowLongW(window, GWL_STYLE);
    SetWindowLongW(window, GWL_STYLE, kFullScreenStyle);
    // The frame is recomputed even when the window already covers the monitor, so the caption
    // goes and the client area becomes the whole monitor.
    SetWindowPos(window, nullptr, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOZORDER | SWP_FRAMECHANGED);
    theReader.fullScreen = true;
}

void LeaveFullScreen(HWND window)
{
    SetWindowLongW(window, GWL_STYLE, windowedStyle);
    SetWindowPos(window, nullptr, windowedRect.left, windowedRect.top, windowedRect.right - windowedRect.left,
                 windowedRect.bottom - windowedRect.top, SWP_FRAMECHANGED);
    theReader.fullScreen = false;
}

}  // namespace

void ToggleFullScreen()
{
    if (theReader.fullScreen) LeaveFullScreen(theReader.window);
    else EnterFullScreen(theReader.window);
}
