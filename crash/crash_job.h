#pragma once
#include <windows.h>

// How far a crash has got. The thread that faulted and the writer thread share one record, so
// that either can finish what the other began.
enum CrashStage : LONG {
    kCrashNotPickedUp,
    kCrashCreatingFile,
    kCrashWritingDump,
    kCrashStartingCompanion,
    kCrashReportingFailure,
    kCrashDone,
};

struct CrashJob {
    DWORD threadId;
    EXCEPTION_POINTERS* exception;
    volatile LONG stage;
    // The failure message box is on screen: the process waits for the user, not for a lock.
    volatile LONG boxShown;
    // Set by the one thread that starts the companion, before it starts it.
    volatile LONG companionClaimed;
    HANDLE file;
    wchar_t dumpName[260];
};
