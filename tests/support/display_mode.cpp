#include "tests/support/display_mode.h"

#include <gtest/gtest.h>

RECT ModeOfDeviceZero()
{
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    EXPECT_TRUE(EnumDisplayDevicesW(nullptr, 0, &device, 0));
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    EXPECT_TRUE(EnumDisplaySettingsW(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode));
    return RECT{mode.dmPosition.x, mode.dmPosition.y, mode.dmPosition.x + static_cast<LONG>(mode.dmPelsWidth),
                mode.dmPosition.y + static_cast<LONG>(mode.dmPelsHeight)};
}
