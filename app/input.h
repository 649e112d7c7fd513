#pragma once
#include <windows.h>

// The turn a left click asks for: the right half turns forward, the left half and the middle back.
int ClickDelta(int x, int clientWidth);

// Runs the command of the key (app/commands.cpp), if any.
void OnKeyDown(WPARAM key);
void OnLeftButtonDown(LPARAM lParam);
void OnMouseWheel(WPARAM wParam);
