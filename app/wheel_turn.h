#pragma once
#include <cstdint>

constexpr int kWheelNotch = 120;
// A part of a notch held longer than this without further wheel input is let go, so that a
// touchpad's small scroll minutes later does not complete it.
constexpr std::uint32_t kWheelHoldMs = 500;

// What one wheel message does: the page turn it asks for and what it leaves below a notch.
struct WheelStep {
    int turn;  // +1 forward (toward the user), -1 back, 0 none
    int held;  // the part of a notch kept for the next message
};

// The step of a wheel message of delta at the time now (milliseconds, as the system's tick
// count, which wraps), given what earlier messages held below a notch and the time of the last
// one. A whole notch or more toward the user turns forward, away turns back, whatever the number
// of notches; less than a notch adds to what is held and turns once the sum makes a notch. What
// is held is dropped when the wheel turns the other way or when kWheelHoldMs or more have passed
// since the last message; a time before the last one counts as no time passed.
WheelStep StepWheel(int held, std::uint32_t lastTime, int delta, std::uint32_t now);
