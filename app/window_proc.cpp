#include "app/commands.h"
#include "app/context_menu.h"
#include "app/drop_files.h"
#include "app/input.h"
#include "app/main_window.h"
#include "reader/navigation.h"
#include "reader/paint.h"
#include "reader/reader.h"

namespace {

// The page surfaces and the layout follow at the next paint; a minimised window keeps its pages.
void OnSize(WPARAM kind, LPARAM lParam)
{
    if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return;
    CReader& r = theReader;
    r.clientWidth = LOWORD(lParam);
    r.clientHeight = HIWORD(lParam);
    PageSurfaces& s = r.surfaces;
    s.pageWidth = r.clientWidth / 2;
    s.pageHeight = r.clientHeight;
    if (s.pageWidth < 200) s.pageWidth = 200;
    if (s.pageHeight < 200) s.pageHeight = 200;
    r.pageSizeChanged = true;
    InvalidateRect(r.window, nullptr, FALSE);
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
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
