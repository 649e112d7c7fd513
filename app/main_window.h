#pragma once
#include <windows.h>

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Loads the class name and registers the window class; the result is not checked because a
// failed registration shows up as a failed window creation.
void RegisterMainWindowClass(HINSTANCE instance);
// Creates the main window with the program's title and stores it in the reader; null when it
// cannot be created.
HWND CreateMainWindow(HINSTANCE instance);
// Runs the message loop with the accelerators until WM_QUIT; gives the quit message's wParam.
int RunMessageLoop(HACCEL accelerators);
