#pragma once
#include <windows.h>

// The page keys: each maps a virtual key to a turn of +1 or -1 page.
struct PageKey {
    WPARAM key;
    int delta;
};
extern const PageKey kPageKeys[6];

// The turn a page key asks for, 0 for any other key.
int PageKeyDelta(WPARAM key);
// The turn a left click asks for: the right half turns forward, the left half and the middle back.
int ClickDelta(int x, int clientWidth);
// The turn one wheel message asks for: toward the user by a notch or more turns forward.
int WheelDelta(int wheelDelta);

void OnKeyDown(WPARAM key);
void OnLeftButtonDown(LPARAM lParam);
void OnMouseWheel(WPARAM wParam);
