#pragma once
#include <windows.h>

// Starts the thread that writes the dump when a crash is handed to it. A thread that faults may
// have too little stack left to write a dump or show a message box, so the work is done on a
// thread of its own made at start-up. False when it could not be started.
bool StartCrashWriter();

// Hands the crash of thread threadId to the writer and waits until the writer is done; false,
// at once, when there is no writer.
bool HandOverCrash(DWORD threadId, EXCEPTION_POINTERS* exception);

// True on the writer thread itself.
bool IsCrashWriterThread();

// Writes the minidump of the crash into the program's folder and starts the companion program,
// or tells the user that the dump file could not be created.
void WriteCrashDump(DWORD threadId, EXCEPTION_POINTERS* exception);
