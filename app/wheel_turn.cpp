#include "app/wheel_turn.h"

WheelStep StepWheel(int held, std::uint32_t lastTime, int delta, std::uint32_t now)
{
    // The tick count wraps every 49.7 days; the difference taken as signed survives that, and a
    // message stamped before the last one (queues are not strictly ordered) counts as no gap.
    const std::int32_t gap = static_cast<std::int32_t>(now - lastTime);
    if (gap >= static_cast<std::int32_t>(kWheelHoldMs)) held = 0;
    // A turn of the wheel the other way starts afresh, so a whole notch always turns a page.
    if ((held < 0 && delta > 0) || (held > 0 && delta < 0)) held = 0;
    const long long sum = static_cast<long long>(held) + delta;
    const long long notches = sum / -kWheelNotch;
    // What is left of a notch waits for the next message; it never carries more than a notch.
    const int left = static_cast<int>(sum % kWheelNotch);
    if (notches > 0) return {+1, left};
    if (notches < 0) return {-1, left};
    return {0, left};
}
