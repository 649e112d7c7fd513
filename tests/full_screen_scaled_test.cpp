#include <gtest/gtest.h>

#include <windows.h>

#include "app/full_screen.h"
#include "reader/reader.h"
#include "tests/support/display_mode.h"
#include "tests/support/test_window.h"

// Run at 144 DPI (tests/at_dpi.sh). A program that Windows scales sees its windows and the
// monitors in scaled pixels and the display modes in the device's own; Wine does the same for a
// thread that declares itself unaware of the DPI before it makes its windows.
namespace {

void ExpectSameRect(const RECT& a, const RECT& b, const char* what)
{
    EXPECT_EQ(a.left, b.left) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_EQ(a.right, b.right) << what;
    EXPECT_EQ(a.bottom, b.bottom) << what;
}

TEST(FullScreenScaled, CoversTheScaledMonitorNotTheModeInPixels)
{
    using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto setContext =
        reinterpret_cast<SetContext>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext"));
    ASSERT_NE(setContext, nullptr);
    ASSERT_NE(setContext(DPI_AWARENESS_CONTEXT_UNAWARE), nullptr);
    HWND window = StartTestReader();
    SetWindowPos(window, nullptr, 100, 80, 640, 480, SWP_NOZORDER);
    PumpMessages();
    RECT before{};
    GetWindowRect(window, &before);

    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info));
    const RECT monitor = info.rcMonitor, mode = ModeOfDeviceZero();
    ASSERT_EQ(monitor.right - monitor.left, MulDiv(mode.right - mode.left, 96, 144)) << "the screen is scaled to 150 %";

    ToggleFullScreen();
    PumpMessages();
    ASSERT_EQ(theReader.fullScreen, 1);
    RECT covered{};
    GetWindowRect(window, &covered);
    ExpectSameRect(covered, monitor, "the window covers the monitor, in the program's pixels");
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, monitor.right - monitor.left);
    EXPECT_EQ(client.bottom, monitor.bottom - monitor.top);
    EXPECT_EQ(theReader.clientWidth, client.right);

    ToggleFullScreen();
    PumpMessages();
    RECT after{};
    GetWindowRect(window, &after);
    ExpectSameRect(after, before, "leaving");
}

}  // namespace
