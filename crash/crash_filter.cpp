#include "crash/crash_filter.h"

#include "crash/callback_filter.h"
#include "crash/crash_handover.h"
#include "crash/crash_runtime.h"
#include "crash/crash_watchdog.h"
#include "crash/crash_writer.h"

namespace {
volatile LONG crashThread = 0;
}  // namespace

// Needs only a few bytes of the faulting thread's stack, so a stack overflow gets its dump too.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception)
{
    const LONG self = static_cast<LONG>(GetCurrentThreadId());
    // A fault while the crash is handled, on the writer or on the thread that faulted first, ends
    // the process at once.
    if (IsCrashWriterThread() || crashThread == self) EndCrashedProcess();
    // One dump per process: a second faulting thread waits for the first to end the process.
    if (InterlockedCompareExchange(&crashThread, self, 0) != 0) Sleep(INFINITE);
    HandleCrash(exception);
    return EXCEPTION_EXECUTE_HANDLER;
}

void InstallCrashFilter()
{
    SetUnhandledExceptionFilter(CrashFilter);
    // Faults in window procedures too; systems that never drop them have no such filter.
    TurnCallbackFilterOff();
    InstallRuntimeCrashHandlers();
    PrepareCrashWriter();
    StartCrashWriter();
    StartCrashWatchdog();
}
