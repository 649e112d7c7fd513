#pragma once
#include <windows.h>

// Starts the thread that writes the dump when a crash is handed to it. A thread that faults may
// have too little stack left to write a dump or show a message box, so the work is done on a
// thread of its own made at start-up, and waited for until it is ready. False when it could not
// be started or was not ready in time.
bool StartCrashWriter();

// Handles the crash of the calling thread and returns when the dump is written and the companion
// started (or the failure reported). The writer does the work; when one of its steps takes far
// longer than it should, the writer is stopped and this thread finishes the job, since the writer
// is then most likely waiting for a lock (the loader's, the heap's) that this thread holds. Done
// here at once when there is no writer. A thread with too little stack left to do the work (after
// a stack overflow) ends the process instead.
void HandleCrash(EXCEPTION_POINTERS* exception);

// True on the writer thread itself.
bool IsCrashWriterThread();

// Ends the process with the exit code of the crash being handled, for a fault while it is handled.
[[noreturn]] void EndCrashedProcess();
