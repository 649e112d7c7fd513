#pragma once
#include <windows.h>

// The process's unhandled-exception filter: writes the minidump and starts the companion
// program, then returns EXCEPTION_EXECUTE_HANDLER so that the process ends without the system's
// error dialog.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception);

// Installs CrashFilter and starts the thread that will write the dump; the first thing the
// program does.
void InstallCrashFilter();
