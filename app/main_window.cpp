#include "app/main_window.h"

#include <gdiplus.h>

#include "app/app_globals.h"
#include "platform/system_dlls.h"
#include "reader/bookmarks.h"
#include "reader/reader.h"
#include "res/resource.h"
#include "viewer/picture/viewer_picture.h"

void RegisterMainWindowClass(HINSTANCE instance)
{
    LoadStringW(instance, IDS_APP_TITLE, windowTitle, 100);
    LoadStringW(instance, IDS_WINDOW_CLASS, windowClassName, 100);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUILLET));
    windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUILLET));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = windowClassName;
    RegisterClassExW(&windowClass);
}

HWND CreateMainWindow(HINSTANCE instance)
{
    appInstance = instance;
    theReader.instance = instance;
    theReader.window = CreateWindowExW(WS_EX_ACCEPTFILES, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                       instance, nullptr);
    return theReader.window;
}

void StartGdiplus()
{
    if (!systemDlls.gdiplus.startup) return;
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
    systemDlls.gdiplus.startup(&gdiplusToken, &input, nullptr);
}

int RunMessageLoop(HACCEL accelerators)
{
    MSG message{};
    // GetMessageW's -1 is taken like a message: the loop goes on.
    while (GetMessageW(&message, nullptr, 0, 0)) {
        if (!TranslateAcceleratorW(message.hwnd, accelerators, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

void ShutDownReader()
{
    SaveBookmark(0);  // the last position
    CReader& r = theReader;
    // A turn still animating holds the system's timers fast; nothing animates from here on.
    r.turnTimer.Release();
    r.textFont.Reset();
    r.pageNumberFont.Reset();
    // A picture read-ahead's worker may be inside GDI+, which must outlive every call into it: a
    // worker still inside a decode leaves GDI+ to the end of the process.
    if (auto* pictures = dynamic_cast<CViewerPicture*>(r.viewer.get())) pictures->readAhead.Stop();
    if (gdiplusToken && CloseReadAheadDecoders()) {
        systemDlls.gdiplus.shutdown(gdiplusToken);
        gdiplusToken = 0;
    }
}
