#include "crash/crash_handover.h"

#include <cstdlib>

#include "crash/crash_job.h"
#include "crash/crash_watchdog.h"
#include "crash/crash_writer.h"
#include "platform/system_dlls.h"

namespace {

// Under Wine a minidump of this program takes 1 to 3 seconds and the other steps a few
// milliseconds; on Windows the dump takes well under one. The bounds leave room for a busy
// machine, and a writer that overruns one is taken to be waiting for a lock.
constexpr DWORD kStepBound = 5000;
constexpr DWORD kDumpBound = 10000;
constexpr DWORD kPollInterval = 50;
constexpr DWORD kStartBound = 5000;
// Writing the dump and starting the companion take about 22 KB of stack under Wine; a thread that
// overflowed its stack has only a few left.
constexpr size_t kStackToCarryOn = 64 * 1024;

CrashJob job = {0, nullptr, kCrashNotPickedUp, 0, 0, INVALID_HANDLE_VALUE, L""};
DWORD crashExitCode = EXIT_FAILURE;
HANDLE readyEvent = nullptr;
HANDLE crashEvent = nullptr;
HANDLE doneEvent = nullptr;
HANDLE writerThread = nullptr;
DWORD writerThreadId = 0;

DWORD WINAPI CrashWriterMain(void*)
{
    LoadDumpWriterDll();
    // The runtime makes a thread's generator state on first use, on the heap; making it now keeps
    // the heap, which the faulting thread may have left locked, out of the crash path.
    rand();
    SetEvent(readyEvent);
    if (WaitForSingleObject(crashEvent, INFINITE) != WAIT_OBJECT_0) return 0;
    CarryOnCrash(job);
    SetEvent(doneEvent);
    // A thread that ends takes the loader lock, which the faulting thread may hold.
    Sleep(INFINITE);
    return 0;
}

DWORD BoundOf(LONG stage) { return stage == kCrashWritingDump ? kDumpBound : kStepBound; }

// True when the writer finished the job; false when a step overran its bound. A message box on
// screen waits for the user as long as it takes.
bool WaitForWriter()
{
    LONG stage = job.stage;
    DWORD stageStart = GetTickCount();
    for (;;) {
        if (WaitForSingleObject(doneEvent, kPollInterval) == WAIT_OBJECT_0) return true;
        if (job.stage != stage) {
            stage = job.stage;
            stageStart = GetTickCount();
        } else if (!job.boxShown && GetTickCount() - stageStart >= BoundOf(stage)) {
            return false;
        }
    }
}

bool WriterHasStopped()
{
    CONTEXT context;
    context.ContextFlags = CONTEXT_CONTROL;
    return GetThreadContext(writerThread, &context) != 0;
}

bool EnoughStackToCarryOn()
{
    MEMORY_BASIC_INFORMATION stack;
    if (VirtualQuery(&stack, &stack, sizeof stack) == 0) return true;
    return static_cast<size_t>(reinterpret_cast<char*>(&stack) - static_cast<char*>(stack.AllocationBase)) >=
           kStackToCarryOn;
}

}  // namespace

bool StartCrashWriter()
{
    readyEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    crashEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    doneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (readyEvent == nullptr || crashEvent == nullptr || doneEvent == nullptr) return false;
    writerThread = CreateThread(nullptr, 0, CrashWriterMain, nullptr, 0, &writerThreadId);
    if (writerThread == nullptr) {
        writerThreadId = 0;
        return false;
    }
    // A new thread starts under the loader lock and allocates from the heap: one still starting
    // when a thread faults holding either would block, and block whoever waits for it.
    return WaitForSingleObject(readyEvent, kStartBound) == WAIT_OBJECT_0;
}

void HandleCrash(EXCEPTION_POINTERS* exception)
{
    job.threadId = GetCurrentThreadId();
    job.exception = exception;
    if (exception != nullptr && exception->ExceptionRecord != nullptr)
        crashExitCode = exception->ExceptionRecord->ExceptionCode;
    ArmCrashWatchdog(crashExitCode, &job.boxShown);

    if (writerThread != nullptr && SetEvent(crashEvent)) {
        if (WaitForWriter()) return;
        // A writer that cannot be stopped may still finish, and racing it would write two dumps;
        // the watchdog ends the process if it does not. The writer may run on for a moment after
        // SuspendThread returns; it has stopped once its context can be read.
        const bool suspended = SuspendThread(writerThread) != static_cast<DWORD>(-1);
        if (!suspended || !WriterHasStopped()) {
            if (suspended) ResumeThread(writerThread);
            WaitForSingleObject(doneEvent, INFINITE);
            return;
        }
        // Its box came up just now.
        if (job.boxShown) {
            ResumeThread(writerThread);
            WaitForSingleObject(doneEvent, INFINITE);
            return;
        }
    }
    // After a stack overflow this thread has too little stack to write the dump, and the writer
    // is stuck: nobody can write it, and a file created here would stay empty. One that the writer
    // was making is removed.
    if (!EnoughStackToCarryOn()) {
        DiscardUnfinishedDump(job);
        EndCrashedProcess();
    }
    CarryOnCrash(job);
}

bool IsCrashWriterThread() { return writerThreadId != 0 && GetCurrentThreadId() == writerThreadId; }

void EndCrashedProcess()
{
    TerminateProcess(GetCurrentProcess(), crashExitCode);
    for (;;) Sleep(INFINITE);
}
