#include "app/full_screen_monitor.h"

namespace {

// The left and top edges belong to the rectangle, the right and bottom ones do not.
bool Holds(const ScreenRect& rect, long x, long y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

ScreenRect DeviceRect(const DisplayDeviceMode& device, const std::vector<MonitorArea>& monitors)
{
    for (const MonitorArea& monitor : monitors)
        if (monitor.device == device.name) return monitor.rect;
    return device.mode;
}

std::optional<ScreenRect> FullScreenRect(const FullScreenDevices& devices, const std::vector<MonitorArea>& monitors,
                                         long centreX, long centreY)
{
    for (int index = kFullScreenDevices; index-- > 0;) {
        if (!devices[index]) continue;
        // The monitor's rectangle is in the window's own coordinates, scaled or not, where the
        // mode is always in pixels of the device: the centre is held against the former.
        const ScreenRect rect = DeviceRect(*devices[index], monitors);
        if (Holds(rect, centreX, centreY) || index == 0) return rect;
    }
    return std::nullopt;
}
