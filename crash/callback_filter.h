#pragma once
#include <windows.h>

using GetExceptionPolicyFunction = BOOL(WINAPI*)(DWORD* flags);
using SetExceptionPolicyFunction = BOOL(WINAPI*)(DWORD flags);

// Lets a fault in a window procedure, or in any other callback the kernel makes into the program,
// go on to the crash filter: 64-bit Vista and 7 otherwise drop it where the callback returns to
// the kernel, and the program runs on in a broken state. Clears the callback filter of the
// process's user-mode exception policy through GetProcessUserModeExceptionPolicy and
// SetProcessUserModeExceptionPolicy, which those systems have with their update for this and
// later systems may lack. True when the filter is off; false, with nothing changed, when the
// system has no such policy or refused.
bool TurnCallbackFilterOff();

// The same through the policy functions given; either may be null, as on a system without them.
bool TurnCallbackFilterOff(GetExceptionPolicyFunction get, SetExceptionPolicyFunction set);
