#pragma once
#include <windows.h>

// The process's unhandled-exception filter: writes the minidump and starts the companion
// program, then returns EXCEPTION_EXECUTE_HANDLER so that the process ends without the system's
// error dialog.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception);

// Installs CrashFilter, for faults in window procedures as well, and the runtime's crash
// handlers, finds what the dump needs, and starts the threads that will write the dump and bound
// the crash's handling; the first thing the program does.
void InstallCrashFilter();
