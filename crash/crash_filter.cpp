#include "crash/crash_filter.h"

#include "crash/crash_writer.h"

namespace {
volatile LONG filterEntered = 0;
}  // namespace

// Needs only a few bytes of the faulting thread's stack, so a stack overflow gets its dump too.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception)
{
    // A fault while the dump is being written ends the process at once.
    if (IsCrashWriterThread()) return EXCEPTION_EXECUTE_HANDLER;
    // One dump per process: a second faulting thread waits for the first to end the process.
    if (InterlockedExchange(&filterEntered, 1) != 0) Sleep(INFINITE);
    const DWORD threadId = GetCurrentThreadId();
    if (!HandOverCrash(threadId, exception)) WriteCrashDump(threadId, exception);
    return EXCEPTION_EXECUTE_HANDLER;
}

void InstallCrashFilter()
{
    SetUnhandledExceptionFilter(CrashFilter);
    StartCrashWriter();
}
