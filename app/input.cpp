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

int WheelDelta(int wheelDelta) { return wheelDelta / -120 > 0 ? +1 : -1; }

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

// One message turns one page whatever the number of notches.
void OnMouseWheel(WPARAM wParam)
{
    TurnPageBy(WheelDelta(static_cast<short>(HIWORD(wParam))));
}
