#pragma once
#include <windows.h>

// What the start gives the message loop: the main window, null when it could not be made, and
// the accelerators.
struct ProgramStart {
    HWND window = nullptr;
    HACCEL accelerators = nullptr;
};

// The program's start before the reader: narrows the DLL search, installs the crash filter,
// loads the DLLs, registers the window class, shows the main window with showCommand and starts
// GDI+. When the window cannot be made, nothing after it runs.
ProgramStart StartProgram(HINSTANCE instance, int showCommand);
