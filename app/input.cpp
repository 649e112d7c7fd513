#include "app/input.h"

#include <cstdint>

#include "app/commands.h"
#include "app/wheel_turn.h"
#include "reader/navigation.h"

// The keys are those of the command table. Modifier keys are not looked at and every
// auto-repeat counts.
void OnKeyDown(WPARAM key)
{
    if (const Command* command = CommandOfKey(key)) command->run();
}

void OnLeftButtonDown(LPARAM lParam)
{
    const int x = static_cast<short>(LOWORD(lParam));
    TurnPageByClick(x);
}

// Fine wheels and touchpads send parts of a notch; they add up until a whole notch turns a page,
// unless the wheel rests for half a second first. One message turns one page whatever the number
// of notches. With Ctrl held the wheel is a zoom gesture (a touchpad's pinch sends it so), which
// turns no page and leaves what is held alone.
void OnMouseWheel(WPARAM wParam)
{
    if (LOWORD(wParam) & MK_CONTROL) return;
    static int held = 0;
    static std::uint32_t lastTime = 0;
    // The time the message was made, not the time it is handled: a long paint delays the queue.
    const std::uint32_t now = static_cast<std::uint32_t>(GetMessageTime());
    const WheelStep step = StepWheel(held, lastTime, static_cast<short>(HIWORD(wParam)), now);
    held = step.held;
    lastTime = now;
    if (step.turn) TurnPageBy(step.turn);
}
