#include "app/main_window.h"

#include "reader/reader.h"
#include "res/resource.h"

namespace {

constexpr int kNameLength = 100;

}  // namespace

void RegisterMainWindowClass(HINSTANCE instance)
{
    wchar_t className[kNameLength];
    LoadStringW(instance, IDS_WINDOW_CLASS, className, kNameLength);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUILLET));
    windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_QUILLET));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

HWND CreateMainWindow(HINSTANCE instance)
{
    wchar_t className[kNameLength];
    wchar_t title[kNameLength];
    LoadStringW(instance, IDS_WINDOW_CLASS, className, kNameLength);
    LoadStringW(instance, IDS_APP_TITLE, title, kNameLength);
    theReader.instance = instance;
    theReader.window = CreateWindowExW(WS_EX_ACCEPTFILES, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    return theReader.window;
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
