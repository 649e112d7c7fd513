#pragma once
#include <windows.h>

#include <cstdio>

#include "app/main_window.h"
#include "reader/navigation.h"
#include "reader/startup.h"
#include "platform/system_dlls.h"

// Handles every message waiting for this thread. Wine also shows the window's new pixels on the
// X server here, when the thread finds its queue empty.
inline void PumpBenchMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Windows may not grow past the screen, so the track size is lifted for the benchmarks.
inline LRESULT CALLBACK LargeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETMINMAXINFO) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxTrackSize = {4000, 4000};
        return 0;
    }
    return MainWindowProc(window, message, wParam, lParam);
}

// The real main window with a client area of width x height and the reader started in it; null
// when the screen cannot show all of it, for the parts off the screen would cost nothing to draw.
// The animation timer is stopped: the benchmarks run the ticks themselves.
inline HWND StartBenchWindow(int width, int height)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterMainWindowClass(instance);
    HWND window = CreateMainWindow(instance);
    if (!window) return nullptr;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LargeWindowProc));
    RECT frame{0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE, 0);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
    ShowWindow(window, SW_SHOWNORMAL);
    PumpBenchMessages();
    LoadSystemDlls();
    StartGdiplus();
    ReaderStartUp();
    PumpBenchMessages();
    KillTimer(window, kAnimationTimerId);

    RECT client{}, placed{};
    GetClientRect(window, &client);
    GetWindowRect(window, &placed);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (client.right != width || client.bottom != height || placed.left < 0 || placed.top < 0 ||
        placed.right > screenWidth || placed.bottom > screenHeight) {
        std::fprintf(stderr, "the %dx%d screen does not show the whole %dx%d window (client %ldx%ld); run tools/bench\n",
                     screenWidth, screenHeight, width, height, client.right, client.bottom);
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}
