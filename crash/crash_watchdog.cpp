#include "crash/crash_watchdog.h"

#include "platform/owners.h"

namespace {

// Long enough for the writer's bounds, a dump written again by the thread that faulted, and a busy
// machine; it is reached only when some lock is held for ever.
constexpr DWORD kCrashBound = 30000;
constexpr DWORD kTick = 100;

constexpr DWORD kStartBound = 5000;

HANDLE readyEvent = nullptr;
HANDLE armEvent = nullptr;
DWORD armedExitCode = 0;
const volatile LONG* armedPause = nullptr;

// Only sleeps and reads, so that no lock held by a crashed thread can stop it.
DWORD WINAPI WatchdogMain(void*)
{
    SetEvent(readyEvent);
    if (WaitForSingleObject(armEvent, INFINITE) != WAIT_OBJECT_0) Sleep(INFINITE);
    DWORD counted = 0;
    DWORD last = GetTickCount();
    while (counted < kCrashBound) {
        Sleep(kTick);
        const DWORD now = GetTickCount();
        if (!*armedPause) counted += now - last;
        last = now;
    }
    TerminateProcess(GetCurrentProcess(), armedExitCode);
    Sleep(INFINITE);
    return 0;
}

}  // namespace

bool StartCrashWatchdog()
{
    readyEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    armEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (readyEvent == nullptr || armEvent == nullptr) return false;
    // A small stack: it only waits. Nothing waits for the thread itself, so its handle is closed
    // on the way out; the thread runs on.
    const ThreadHandle thread(
        CreateThread(nullptr, 64 * 1024, WatchdogMain, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread) return false;
    // Started under the loader lock and with heap allocations, like any thread: it must be done
    // with them before a crash can hold either.
    return WaitForSingleObject(readyEvent, kStartBound) == WAIT_OBJECT_0;
}

void ArmCrashWatchdog(DWORD exitCode, const volatile LONG* paused)
{
    if (armEvent == nullptr) return;
    armedExitCode = exitCode;
    armedPause = paused;
    SetEvent(armEvent);
}
