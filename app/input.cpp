#include "app/input.h"

#include "app/commands.h"
#include "reader/navigation.h"
#include "reader/reader.h"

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

// The keys are those of the command table. Modifier keys are not looked at and every
// auto-repeat counts.
void OnKeyDown(WPARAM key)
{
    if (const Command* command = CommandOfKey(key)) command->run();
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
