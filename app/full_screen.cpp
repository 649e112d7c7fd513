#include "app/full_screen.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "app/full_screen_monitor.h"
#include "reader/reader.h"

namespace {

// A popup without a frame that clips its children and siblings.
constexpr LONG kFullScreenStyle = static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
static_assert(static_cast<unsigned long>(kFullScreenStyle) == 0x96000000, "the full-screen style");

// The display devices 0 to 2 that can be listed with their current settings.
void ListDisplayDevices(FullScreenDevices& devices)
{
    for (DWORD index = 0; index < kFullScreenDevices; ++index) {
        DISPLAY_DEVICEW device{};
        device.cb = sizeof device;
        if (!EnumDisplayDevicesW(nullptr, index, &device, 0)) continue;
        DEVMODEW displaySettings{};
        displaySettings.dmSize = sizeof displaySettings;
        // A device that is not part of the desktop has no current settings.
        if (!EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &displaySettings)) continue;
        const LONG left = displaySettings.dmPosition.x;
        const LONG top = displaySettings.dmPosition.y;
        devices[index] = DisplayDeviceMode{device.DeviceName,
                                           {left, top, left + static_cast<LONG>(displaySettings.dmPelsWidth),
                                            top + static_cast<LONG>(displaySettings.dmPelsHeight)}};
    }
}

BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM list)
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    // A monitor that cannot be asked is left out; its device then covers its mode's rectangle.
    if (GetMonitorInfoW(handle, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<MonitorArea>*>(list)->push_back({info.szDevice, {r.left, r.top, r.right, r.bottom}});
    }
    return TRUE;
}

// The monitors of the desktop, in the coordinates of this program's windows: scaled for a
// program that the system scales, where the devices' modes are always in pixels.
std::vector<MonitorArea> ListMonitors()
{
    std::vector<MonitorArea> monitors;
    if (!EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors))) monitors.clear();
    return monitors;
}

// The rectangle of the monitor holding the window's centre, as FullScreenRect chooses it; false
// when none of the display devices 2, 1 and 0 can be listed with its current settings.
bool FindMonitorHolding(POINT centre, RECT* monitor)
{
    FullScreenDevices devices;
    ListDisplayDevices(devices);
    const std::optional<ScreenRect> rect = FullScreenRect(devices, ListMonitors(), centre.x, centre.y);
    if (!rect) return false;
    *monitor = RECT{rect->left, rect->top, rect->right, rect->bottom};
    return true;
}

void EnterFullScreen(CReader& r)
{
    HWND window = r.window;
    RECT& windowed = r.windowedRect;
    GetWindowRect(window, &windowed);
    const POINT centre{(windowed.left + windowed.right) / 2, (windowed.top + windowed.bottom) / 2};
    RECT monitor{};
    if (!FindMonitorHolding(centre, &monitor)) return;
    r.windowedStyle = GetWindowLongW(window, GWL_STYLE);
    SetWindowLongW(window, GWL_STYLE, kFullScreenStyle);
    // The frame is recomputed even when the window already covers the monitor, so the caption
    // goes and the client area becomes the whole monitor.
    SetWindowPos(window, nullptr, monitor.left, monitor.top, monitor.right - monitor.left,
                 monitor.bottom - monitor.top, SWP_NOZORDER | SWP_FRAMECHANGED);
    r.fullScreen = true;
}

void LeaveFullScreen(CReader& r)
{
    const RECT& windowed = r.windowedRect;
    SetWindowLongW(r.window, GWL_STYLE, r.windowedStyle);
    SetWindowPos(r.window, nullptr, windowed.left, windowed.top, windowed.right - windowed.left,
                 windowed.bottom - windowed.top, SWP_FRAMECHANGED);
    r.fullScreen = false;
}

}  // namespace

void ToggleFullScreen()
{
    if (theReader.fullScreen) LeaveFullScreen(theReader);
    else EnterFullScreen(theReader);
}
