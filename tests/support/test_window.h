#pragma once
#include <windows.h>

// The real main window with the real window procedure, created once per test program.
// StartTestWindow shows it (its first size and paint arrive before the reader starts);
// StartTestReader then runs the reader's start-up once.
HWND StartTestWindow();
HWND StartTestReader();

// Handles every message waiting for this thread.
void PumpMessages();
// Sets the client area to width x height and handles the messages that follow.
void ResizeClient(HWND window, int width, int height);
// Sets the client area to width x height; WM_SIZE arrives at once, the paint waits in the queue.
void SetClientSize(HWND window, int width, int height);
// Removes the program's registry key with everything in it.
void DeleteSettingsKey();
