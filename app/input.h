#pragma once
#include <windows.h>

// The turn a left click asks for: the right half turns forward, the left half and the middle back.
int ClickDelta(int x, int clientWidth);
constexpr int kWheelNotch = 120;
// The turn one wheel message asks for, with what earlier messages left below a notch in
// pendingDelta: a whole notch or more toward the user turns forward (+1), away turns back (-1),
// less than a notch turns nothing (0) and is kept in pendingDelta for the next message.
int WheelTurn(int* pendingDelta, int wheelDelta);

// Runs the command of the key (app/commands.cpp), if any.
void OnKeyDown(WPARAM key);
void OnLeftButtonDown(LPARAM lParam);
void OnMouseWheel(WPARAM wParam);
