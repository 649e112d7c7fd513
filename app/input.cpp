#include "app/input.h"

#include "app/full_screen.h"
#include "reader/navigation.h"
#include "reader/reader.h"

const PageKey kPageKeys[6] = {
    {VK_RETURN, +1}, {VK_SPACE, +1}, {VK_RIGHT, +1}, {VK_DOWN, +1}, {VK_LEFT, -1}, {VK_UP, -1},
};

int PageKeyDelta(WPARAM key)
{
    for (const PageKey& pageKey : kPageKeys)
        if (pageKey.key == key) return pageKey.delta;
    return 0;
}

int ClickDelta(int x, int clientWidth) { return x > clientWidth / 2 ? +1 : -1; }

int WheelTurn(int* pendingDelta, int wheelDelta)
{
    // A turn of the wheel the other way starts afresh, so a whole notch always turns a page.
    if ((*pendingDelta < 0 && wheelDelta > 0) || (*pendingDelta > 0 && wheelDelta < 0)) *pendingDelta = 0;
    const long long sum = static_cast<long long>(*pendingDelta) + wheelDelta;
    const long long notches = sum / -kWheelNotch;
    // What is left of a notch waits for the next message; it never carries more than a notch.
    *pendingDelta = static_cast<int>(sum % kWheelNotch);
    if (notches > 0) return +1;
    if (notches < 0) return -1;
    return 0;
}

// Modifier keys are not looked at and every auto-repeat counts.
void OnKeyDown(WPARAM key)
{
    if (key == VK_ESCAPE) {
        if (theReader.fullScreen) ToggleFullScreen();
        return;
    }
    const int delta = PageKeyDelta(key);
    if (delta) TurnPageBy(delta);
}

void OnLeftButtonDown(LPARAM lParam)
{
    const int x = static_cast<short>(LOWORD(lParam));
    TurnPageBy(ClickDelta(x, theReader.clientWidth));
}

// Fine wheels and touchpads send parts of a notch; they add up until a whole notch turns a page.
// One message turns one page whatever the number of notches.
void OnMouseWheel(WPARAM wParam)
{
    static int pendingDelta = 0;
    const int delta = WheelTurn(&pendingDelta, static_cast<short>(HIWORD(wParam)));
    if (delta) TurnPageBy(delta);
}
