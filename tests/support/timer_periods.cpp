#include "tests/support/timer_periods.h"

#include "platform/system_dlls.h"
#include "reader/reader.h"

std::vector<int> RecordedTimerPeriods::calls;
MMRESULT RecordedTimerPeriods::beginResult = TIMERR_NOERROR;

namespace {

MMRESULT WINAPI RecordBegin(UINT period)
{
    RecordedTimerPeriods::calls.push_back(static_cast<int>(period));
    return RecordedTimerPeriods::beginResult;
}

MMRESULT WINAPI RecordEnd(UINT period)
{
    RecordedTimerPeriods::calls.push_back(-static_cast<int>(period));
    return TIMERR_NOERROR;
}

}  // namespace

RecordedTimerPeriods::RecordedTimerPeriods() : begin_(systemDlls.timeBeginPeriod), end_(systemDlls.timeEndPeriod)
{
    theReader.turnTimer.Release();
    calls.clear();
    beginResult = TIMERR_NOERROR;
    systemDlls.timeBeginPeriod = RecordBegin;
    systemDlls.timeEndPeriod = RecordEnd;
}

RecordedTimerPeriods::~RecordedTimerPeriods()
{
    theReader.turnTimer.Release();
    systemDlls.timeBeginPeriod = begin_;
    systemDlls.timeEndPeriod = end_;
}
