#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/full_screen_monitor.h"
#include "app/wheel_turn.h"

namespace {

TEST(WheelTurn, NotchesTurnAndPartsOfANotchWaitHalfASecond)
{
    struct Case {
        const char* name;
        int held;
        std::uint32_t lastTime;
        int delta;
        std::uint32_t now;
        int turn, heldAfter;
    } cases[] = {
        {"a notch toward the user", 0, 0, -120, 1000, +1, 0},
        {"a notch away", 0, 0, 120, 1000, -1, 0},
        {"two notches turn one page", 0, 0, -240, 1000, +1, 0},
        {"a notch and a half keeps the half", 0, 0, -180, 1000, +1, -60},
        {"the first part of a notch ever", 0, 0, -60, 4000000000u, 0, -60},
        {"half a notch waits", 0, 0, -60, 1000, 0, -60},
        {"the other half soon after turns", -60, 1000, -60, 1100, +1, 0},
        {"parts away add up the same", 60, 1000, 60, 1200, -1, 0},
        {"the other half 499 ms after turns", -60, 1000, -60, 1499, +1, 0},
        {"the other half 500 ms after waits afresh", -60, 1000, -60, 1500, 0, -60},
        {"the other half minutes after waits afresh", -60, 1000, -60, 181000, 0, -60},
        {"a notch after a rest turns and keeps nothing", -60, 1000, -120, 9000, +1, 0},
        {"a notch the other way turns at once", -90, 1000, 120, 1100, -1, 0},
        {"part of a notch the other way starts afresh", -60, 1000, 60, 1100, 0, 60},
        {"no delta soon after keeps the part", -60, 1000, 0, 1100, 0, -60},
        {"no delta after a rest lets it go", -60, 1000, 0, 2000, 0, 0},
        {"across the tick count's wrap, soon", -60, 0xFFFFFF00u, -60, 0x10u, +1, 0},
        {"across the tick count's wrap, late", -60, 0xFFFFFF00u, -60, 0x200u, 0, -60},
        {"stamped before the last message", -60, 5000, -60, 4990, +1, 0},
        {"the largest delta", 0, 0, -32768, 1000, +1, -8},
    };
    for (const Case& c : cases) {
        const WheelStep step = StepWheel(c.held, c.lastTime, c.delta, c.now);
        EXPECT_EQ(step.turn, c.turn) << c.name;
        EXPECT_EQ(step.held, c.heldAfter) << c.name;
    }
}

// A touchpad sends a notch in small parts; they turn one page however they are cut, as long as
// they come without a pause, and the parts before a pause never count.
TEST(WheelTurn, ASequenceOfSmallPartsTurnsOncePerNotch)
{
    struct Message { int delta; std::uint32_t time; int turn; } messages[] = {
        {-30, 100, 0}, {-30, 120, 0}, {-30, 140, 0}, {-30, 160, +1},
        {-50, 180, 0}, {-50, 200, 0}, {-50, 220, +1},  // 150: one page, 30 held
        {-80, 900, 0},                                   // after 680 ms the 30 are gone
        {-40, 920, +1}, {-20, 940, 0}, {-20, 1700, 0}, {-100, 1720, +1},
    };
    int held = 0;
    std::uint32_t last = 0;
    int index = 0;
    for (const Message& m : messages) {
        const WheelStep step = StepWheel(held, last, m.delta, m.time);
        EXPECT_EQ(step.turn, m.turn) << "message " << index;
        held = step.held;
        last = m.time;
        ++index;
    }
    EXPECT_EQ(held, 0);
}

// Rectangles as a DPI-unaware program sees them on Windows: its windows and the monitors in
// scaled coordinates, the devices' modes always in pixels.
constexpr ScreenRect kPrimaryPixels{0, 0, 2880, 1620};    // at 150 %
constexpr ScreenRect kPrimaryScaled{0, 0, 1920, 1080};
constexpr ScreenRect kSecondPixels{2880, 0, 4800, 1080};  // at 100 %, right of the primary
constexpr ScreenRect kSecondScaled{1920, 0, 3840, 1080};
constexpr ScreenRect kLeftOfPrimary{-1280, -200, 0, 824};

struct Fixture {
    std::optional<DisplayDeviceMode> devices[kFullScreenDevices];
    std::vector<MonitorArea> monitors;
};

Fixture ScaledPrimaryAndSecond()
{
    Fixture f;
    f.devices[0] = DisplayDeviceMode{L"\\\\.\\DISPLAY1", kPrimaryPixels};
    f.devices[1] = DisplayDeviceMode{L"\\\\.\\DISPLAY2", kSecondPixels};
    f.monitors = {{L"\\\\.\\DISPLAY2", kSecondScaled}, {L"\\\\.\\DISPLAY1", kPrimaryScaled}};
    return f;
}

Fixture AtOneHundredPercent()
{
    Fixture f;
    f.devices[0] = DisplayDeviceMode{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}};
    f.devices[1] = DisplayDeviceMode{L"\\\\.\\DISPLAY2", kLeftOfPrimary};
    f.devices[2] = DisplayDeviceMode{L"\\\\.\\DISPLAY3", {1920, 0, 3840, 1200}};
    f.monitors = {{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}}, {L"\\\\.\\DISPLAY2", kLeftOfPrimary},
                  {L"\\\\.\\DISPLAY3", {1920, 0, 3840, 1200}}};
    return f;
}

Fixture SecondWithoutItsMonitor()
{
    Fixture f = ScaledPrimaryAndSecond();
    f.monitors = {{L"\\\\.\\DISPLAY1", kPrimaryScaled}, {L"\\\\.\\DISPLAY9", {5000, 0, 6000, 800}}};
    return f;
}

Fixture NoDeviceZero()
{
    Fixture f = ScaledPrimaryAndSecond();
    f.devices[0].reset();
    return f;
}

Fixture FourMonitors()
{
    Fixture f = AtOneHundredPercent();
    f.monitors.push_back({L"\\\\.\\DISPLAY4", {3840, 0, 5760, 1080}});
    return f;
}

Fixture NoDevices() { return {}; }

void ExpectRect(const std::optional<ScreenRect>& got, const std::optional<ScreenRect>& want, const char* name)
{
    ASSERT_EQ(got.has_value(), want.has_value()) << name;
    if (!want) return;
    EXPECT_EQ(got->left, want->left) << name;
    EXPECT_EQ(got->top, want->top) << name;
    EXPECT_EQ(got->right, want->right) << name;
    EXPECT_EQ(got->bottom, want->bottom) << name;
}

TEST(FullScreenMonitor, CoversTheMonitorOfTheChosenDevice)
{
    struct Case {
        const char* name;
        Fixture (*fixture)();
        long x, y;
        std::optional<ScreenRect> want;
    } cases[] = {
        {"scaled primary: its monitor, not its mode in pixels", ScaledPrimaryAndSecond, 900, 500, kPrimaryScaled},
        {"right of a scaled primary: the second monitor", ScaledPrimaryAndSecond, 2500, 500, kSecondScaled},
        {"centre off every monitor: device 0", ScaledPrimaryAndSecond, 9000, 500, kPrimaryScaled},
        {"a device without its monitor covers its mode", SecondWithoutItsMonitor, 3000, 500, kSecondPixels},
        {"a monitor of no device counts for nothing", SecondWithoutItsMonitor, 5500, 100, kPrimaryScaled},
        {"no device 0 and the centre off device 1: nothing", NoDeviceZero, 900, 500, std::nullopt},
        {"no device 0, the centre on device 1", NoDeviceZero, 2500, 500, kSecondScaled},
        {"no device at all", NoDevices, 0, 0, std::nullopt},
        {"at 100 %: the monitor is the mode", AtOneHundredPercent, 900, 500, ScreenRect{0, 0, 1920, 1080}},
        {"left of and above the primary", AtOneHundredPercent, -600, 300, kLeftOfPrimary},
        {"the top left corner belongs to the monitor", AtOneHundredPercent, -1280, -200, kLeftOfPrimary},
        {"the right edge does not", AtOneHundredPercent, 0, 300, ScreenRect{0, 0, 1920, 1080}},
        {"device 2 is tried first", AtOneHundredPercent, 1920, 1100, ScreenRect{1920, 0, 3840, 1200}},
        {"a fourth monitor is never chosen", FourMonitors, 4000, 500, ScreenRect{0, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        const Fixture f = c.fixture();
        ExpectRect(FullScreenRect(f.devices, f.monitors, c.x, c.y), c.want, c.name);
    }
}

// Devices that show the same place (a mirrored pair) go by the order 2, 1, 0; a device listed
// by two monitors covers the first.
TEST(FullScreenMonitor, OverlappingDevicesGoByTheOrderTwoOneZero)
{
    Fixture f;
    f.devices[0] = DisplayDeviceMode{L"A", {0, 0, 800, 600}};
    f.devices[1] = DisplayDeviceMode{L"B", {0, 0, 800, 600}};
    f.devices[2] = DisplayDeviceMode{L"C", {0, 0, 800, 600}};
    f.monitors = {{L"B", {0, 0, 640, 480}}, {L"C", {0, 0, 400, 300}}, {L"C", {0, 0, 200, 100}}};
    ExpectRect(FullScreenRect(f.devices, f.monitors, 100, 50), ScreenRect{0, 0, 400, 300}, "device 2 first");
    ExpectRect(FullScreenRect(f.devices, f.monitors, 500, 400), ScreenRect{0, 0, 640, 480},
               "device 1 once the centre leaves device 2's monitor");
    f.devices[2].reset();
    ExpectRect(FullScreenRect(f.devices, f.monitors, 700, 500), ScreenRect{0, 0, 800, 600},
               "device 0 when no monitor holds it");
}

}  // namespace
