#pragma once
#include <windows.h>

// The dots per inch the window is drawn at: GetDpiForWindow where the system has it (Windows 10
// 1607 and later, looked up at run time), else the system's; 96 when neither can be read.
int WindowDpi(HWND window);

// The system's dots per inch, LOGPIXELSY of the screen: what the common dialogs measure points
// in, whatever monitor the window is on. 96 when it cannot be read.
int SystemDpi();
