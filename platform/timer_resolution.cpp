#include "platform/timer_resolution.h"

#include "platform/system_dlls.h"

namespace {

constexpr UINT kPeriodMs = 1;

}  // namespace

void TimerResolution::Raise()
{
    if (raised_ || !systemDlls.timeBeginPeriod) return;
    raised_ = systemDlls.timeBeginPeriod(kPeriodMs) == TIMERR_NOERROR;
}

void TimerResolution::Release()
{
    if (!raised_) return;
    raised_ = false;
    if (systemDlls.timeEndPeriod) systemDlls.timeEndPeriod(kPeriodMs);
}
