#pragma once
#include <windows.h>

// Runs the command of the key (app/commands.cpp), if any.
void OnKeyDown(WPARAM key);
void OnLeftButtonDown(LPARAM lParam);
void OnMouseWheel(WPARAM wParam);
