#pragma once
#include <optional>
#include <string>
#include <vector>

// A rectangle in screen coordinates; right and bottom lie just outside it.
struct ScreenRect {
    long left, top, right, bottom;
};

// A display device as the system lists it: its name and the rectangle of its current settings
// (the position and the size in pixels of its mode).
struct DisplayDeviceMode {
    std::wstring name;
    ScreenRect mode;
};

// A monitor of the desktop: the display device that shows it and its rectangle.
struct MonitorArea {
    std::wstring device;
    ScreenRect rect;
};

// The devices full screen chooses among, by their indices 0 to 2; a device that cannot be
// listed with its current settings is empty.
constexpr int kFullScreenDevices = 3;
using FullScreenDevices = std::optional<DisplayDeviceMode>[kFullScreenDevices];

// The rectangle of a device: that of the monitor it shows when the list names the device (the
// first such monitor), otherwise the rectangle of its mode.
ScreenRect DeviceRect(const DisplayDeviceMode& device, const std::vector<MonitorArea>& monitors);

// The rectangle full screen covers: the devices are tried at the indices 2, 1 and 0, and the
// first whose rectangle holds the centre is taken, device 0 when neither of the others does.
// Empty when none of the three devices is listed.
std::optional<ScreenRect> FullScreenRect(const FullScreenDevices& devices, const std::vector<MonitorArea>& monitors,
                                         long centreX, long centreY);
