#pragma once
#include <windows.h>

#include <cstdint>

// Sends the crashes that are not exceptions (abort, std::terminate, a pure virtual call, the C
// runtime's invalid parameter) through the crash filter, each with its code from crash_codes.h.
void InstallRuntimeCrashHandlers();

// Passes the crash filter a record with code and this thread's context, as a fault would, then
// ends the process with code as its exit code.
[[noreturn]] void CrashWithoutException(DWORD code);

// The handler given to the C runtime for an invalid parameter.
void __cdecl CrashOnInvalidParameter(const wchar_t* expression, const wchar_t* function, const wchar_t* file,
                                     unsigned int line, uintptr_t reserved);
