#pragma once
#include <windows.h>
#include <mmsystem.h>

#include <vector>

// Stands in for winmm's timeBeginPeriod and timeEndPeriod while it lives, recording each call:
// +period for a begin, -period for an end. The reader's turn timer is given back first, so that
// no begin of the real winmm is ended by the stand-in, and again before the real ones return.
class RecordedTimerPeriods {
public:
    RecordedTimerPeriods();
    ~RecordedTimerPeriods();
    RecordedTimerPeriods(const RecordedTimerPeriods&) = delete;
    RecordedTimerPeriods& operator=(const RecordedTimerPeriods&) = delete;

    // The calls so far, and the result the next begins give.
    static std::vector<int> calls;
    static MMRESULT beginResult;

private:
    decltype(&timeBeginPeriod) begin_;
    decltype(&timeEndPeriod) end_;
};
