#pragma once

// Holds the system's timers at a resolution of 1 ms while raised, through winmm's
// timeBeginPeriod and timeEndPeriod: Windows otherwise rounds every timer up to its tick, 15.6 ms
// by default, which makes a 20 ms timer fire every 31 ms. Raising again while raised does
// nothing, so every begin has exactly one end; the owner ends what it began when it goes.
class TimerResolution {
public:
    TimerResolution() = default;
    ~TimerResolution() { Release(); }
    TimerResolution(const TimerResolution&) = delete;
    TimerResolution& operator=(const TimerResolution&) = delete;

    // Raises the resolution unless it is raised already; stays unraised when winmm could not be
    // loaded or refuses the period.
    void Raise();
    // Gives the resolution back, if this owner raised it.
    void Release();
    bool Raised() const { return raised_; }

private:
    bool raised_ = false;
};
