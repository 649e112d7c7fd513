#pragma once
#include <windows.h>

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Loads the title and class name and registers the window class; the result is not checked
// because a failed registration shows up as a failed window creation.
void RegisterMainWindowClass(HINSTANCE instance);
// Creates the main window and stores it in the reader; null when it cannot be created.
HWND CreateMainWindow(HINSTANCE instance);
void StartGdiplus();
// Stores the last position, then releases the timer resolution of a turn, the fonts and GDI+
// once the message loop has ended.
void ShutDownReader();
// Runs the message loop with the accelerators until WM_QUIT; gives the quit message's wParam.
int RunMessageLoop(HACCEL accelerators);
