#include "crash/callback_filter.h"

namespace {

// PROCESS_CALLBACK_FILTER_ENABLED, which the headers lack.
constexpr DWORD kCallbackFilterEnabled = 0x1;

// Looked up, not imported: a program importing them would not start where they are missing.
template <typename Function>
Function FindInKernel32(HMODULE kernel, const char* name)
{
    const FARPROC found = GetProcAddress(kernel, name);
    return found != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found)) : nullptr;
}

}  // namespace

bool TurnCallbackFilterOff(GetExceptionPolicyFunction get, SetExceptionPolicyFunction set)
{
    if (get == nullptr || set == nullptr) return false;
    DWORD flags = 0;
    if (!get(&flags)) return false;
    if ((flags & kCallbackFilterEnabled) == 0) return true;
    return set(flags & ~kCallbackFilterEnabled) != 0;
}

bool TurnCallbackFilterOff()
{
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return false;
    return TurnCallbackFilterOff(FindInKernel32<GetExceptionPolicyFunction>(kernel, "GetProcessUserModeExceptionPolicy"),
                                 FindInKernel32<SetExceptionPolicyFunction>(kernel, "SetProcessUserModeExceptionPolicy"));
}
