#include "app/commands.h"
#include "app/context_menu.h"
#include "app/drop_files.h"
#include "app/input.h"
#include "app/main_window.h"
#include "platform/window_dpi.h"
#include "reader/navigation.h"
#include "reader/page_size.h"
#include "reader/paint.h"
#include "reader/reader.h"

namespace {

// The window is made at the DPI of the monitor it opens on; the first size message, which comes
// before CreateWindowExW returns, already needs it.
void OnCreate(HWND window) { theReader.surfaces.dpi = WindowDpi(window); }

// The page surfaces and the layout follow at the next paint; a minimised window keeps its pages.
void OnSize(WPARAM kind, LPARAM lParam)
{
    if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return;
    ResizeClientArea(LOWORD(lParam), HIWORD(lParam));
}

// A move to a monitor of another scale, or a new scale for this one: the fonts and fixed sizes
// are made for the new DPI, and the window takes the rectangle Windows suggests, which keeps its
// apparent size; the size message that follows lays out again, keeping the place. A full-screen
// window keeps covering its monitor, and a window that cannot take the rectangle keeps its own,
// laid out again for the new DPI all the same.
void OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    ChangeDpi(HIWORD(wParam));
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (!suggested || theReader.fullScreen) return;
    SetWindowPos(theReader.window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paint(dc);
    EndPaint(window, &paint);
}

void OnTimer(WPARAM timerId)
{
    if (timerId == kAnimationTimerId) AnimationTick();
}

// Only the accelerators send commands to the window; the context menu carries its own.
bool OnCommand(WPARAM wParam)
{
    const Command* command = CommandOfAccelerator(LOWORD(wParam));
    if (!command) return false;
    command->run();
    return true;
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_SIZE: OnSize(wParam, lParam); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_COMMAND:
        if (OnCommand(wParam)) return 0;
        break;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_KEYDOWN: OnKeyDown(wParam); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(lParam); return 0;
    case WM_RBUTTONUP: OnRightButtonUp(lParam); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(wParam); return 0;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_DPICHANGED: OnDpiChanged(wParam, lParam); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
