#pragma once
#include <windows.h>

// Starts the thread that ends a crashed process whose handling does not finish in time. False
// when it could not be started.
bool StartCrashWatchdog();

// From now on, ends the process with exitCode once the crash has been handled for 30 seconds,
// not counting the time during which *paused is nonzero (a message box waiting for the user).
void ArmCrashWatchdog(DWORD exitCode, const volatile LONG* paused);
