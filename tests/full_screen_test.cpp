#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

#include "app/context_menu.h"
#include "app/full_screen.h"
#include "reader/reader.h"
#include "tests/support/display_mode.h"
#include "tests/support/test_window.h"

namespace {

// Compared for equality, so one extra or missing style bit fails the test. The cast gives it the
// signed type that GetWindowLongW returns.
constexpr LONG kFullScreenStyle = static_cast<LONG>(0x96000000);

struct WindowState {
    RECT rect;
    LONG style;
};

WindowState StateOf(HWND window)
{
    WindowState state{};
    GetWindowRect(window, &state.rect);
    state.style = GetWindowLongW(window, GWL_STYLE);
    return state;
}

BOOL CALLBACK AddMonitorInfo(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) reinterpret_cast<std::vector<MONITORINFOEXW>*>(list)->push_back(info);
    return TRUE;
}

std::vector<MONITORINFOEXW> Monitors()
{
    std::vector<MONITORINFOEXW> monitors;
    EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, AddMonitorInfo, reinterpret_cast<LPARAM>(&monitors)));
    return monitors;
}

// Builds a new menu on each call, so the check mark reflects the state at that moment.
bool FullScreenItemChecked()
{
    const Menu menu(BuildContextMenu());
    const UINT state = GetMenuState(menu, kCmdFullScreen, MF_BYCOMMAND);
    // A missing item gives -1, which has every bit set and would otherwise pass as checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

void ExpectSameRect(const RECT& a, const RECT& b, const char* what)
{
    EXPECT_EQ(a.left, b.left) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_EQ(a.right, b.right) << what;
    EXPECT_EQ(a.bottom, b.bottom) << what;
}

class FullScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = StartTestReader();
        // The reader state is global, so a test that stopped in full screen would otherwise carry
        // over into the next one.
        if (theReader.fullScreen) ToggleFullScreen();
        ShowWindow(window, SW_RESTORE);
        PumpMessages();
    }
    HWND window = nullptr;
};

// The window covers the one monitor, even when its centre lies off it, and comes back exactly;
// a maximised window keeps its maximised style and rectangle. A window whose frame already covers
// the monitor still loses its caption: the client area becomes the whole monitor.
TEST_F(FullScreen, EnteringCoversTheMonitorAndLeavingRestoresExactly)
{
    const RECT monitor = ModeOfDeviceZero();
    const int monitorWidth = monitor.right - monitor.left, monitorHeight = monitor.bottom - monitor.top;
    struct Case { const char* name; int x, y, width, height; bool maximise; } cases[] = {
        {"normal", 40, 30, 900, 700, false},
        {"centre off the monitor", -700, -600, 900, 700, false},
        {"maximised", 40, 30, 900, 700, true},
        {"frame covering the monitor", monitor.left, monitor.top, monitorWidth, monitorHeight, false},
    };
    for (const Case& c : cases) {
        ShowWindow(window, SW_RESTORE);
        SetWindowPos(window, nullptr, c.x, c.y, c.width, c.height, SWP_NOZORDER);
        PumpMessages();
        if (c.maximise) ShowWindow(window, SW_MAXIMIZE);
        PumpMessages();
        const WindowState before = StateOf(window);
        if (c.maximise) EXPECT_TRUE(before.style & WS_MAXIMIZE) << c.name;

        ToggleFullScreen();
        PumpMessages();
        EXPECT_EQ(theReader.fullScreen, 1) << c.name;
        EXPECT_EQ(GetWindowLongW(window, GWL_STYLE), kFullScreenStyle) << c.name;
        ExpectSameRect(StateOf(window).rect, monitor, c.name);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, monitorWidth) << c.name;
        EXPECT_EQ(client.bottom, monitorHeight) << c.name;
        EXPECT_EQ(theReader.clientWidth, client.right) << c.name << ": the new size reached the reader";

        // Without a window manager, Wine's X11 driver later drops the maximised state of a
        // window that nobody maximised on the X side, so the restored state is read at once.
        ToggleFullScreen();
        EXPECT_EQ(theReader.fullScreen, 0) << c.name;
        const WindowState after = StateOf(window);
        EXPECT_EQ(after.style, before.style) << c.name;
        ExpectSameRect(after.rect, before.rect, c.name);
        PumpMessages();
        if (!c.maximise) ExpectSameRect(StateOf(window).rect, before.rect, c.name);
    }
}

// The rectangle comes from the monitor that the chosen device shows, which at 100 % is the
// rectangle of the device's mode; the monitor list names the device as the device list does.
TEST_F(FullScreen, CoversTheMonitorThatDeviceZeroShows)
{
    DISPLAY_DEVICEW device{};
    device.cb = sizeof device;
    ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 0, &device, 0));
    const MONITORINFOEXW* shown = nullptr;
    const std::vector<MONITORINFOEXW> monitors = Monitors();
    for (const MONITORINFOEXW& monitor : monitors)
        if (std::wcscmp(monitor.szDevice, device.DeviceName) == 0) shown = &monitor;
    ASSERT_NE(shown, nullptr) << "a monitor names device 0";
    ExpectSameRect(shown->rcMonitor, ModeOfDeviceZero(), "the monitor at 100 % is the mode");

    SetWindowPos(window, nullptr, 100, 80, 640, 480, SWP_NOZORDER);
    PumpMessages();
    ToggleFullScreen();
    PumpMessages();
    ASSERT_EQ(theReader.fullScreen, 1);
    ExpectSameRect(StateOf(window).rect, shown->rcMonitor, "full screen");
    ToggleFullScreen();
    PumpMessages();
}

TEST_F(FullScreen, EscLeavesOnlyFullScreenAndTheMenuItemIsChecked)
{
    EXPECT_FALSE(FullScreenItemChecked());
    // SendMessageW returns only after the window procedure has run, so the flag can be read at
    // once.
    SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(theReader.fullScreen, 0) << "Esc in the normal state does nothing";

    RunMenuCommand(kCmdFullScreen);
    PumpMessages();
    EXPECT_EQ(theReader.fullScreen, 1);
    EXPECT_TRUE(FullScreenItemChecked());

    SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessages();
    EXPECT_EQ(theReader.fullScreen, 0);
    EXPECT_FALSE(FullScreenItemChecked());
}

}  // namespace
