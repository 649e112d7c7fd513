#pragma once

// Exception codes of the crashes that are not exceptions. They are customer codes (bit 29) of
// error severity, so a dump reader tells them from the system's, and they are also the exit code.
constexpr unsigned long kCrashAbort = 0xE0510001;             // abort(), or SIGABRT raised
constexpr unsigned long kCrashTerminate = 0xE0510002;         // std::terminate, an escaped exception
constexpr unsigned long kCrashPureCall = 0xE0510003;          // a pure virtual function called
constexpr unsigned long kCrashInvalidParameter = 0xE0510004;  // the C runtime's invalid parameter
