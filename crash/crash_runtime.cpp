#include "crash/crash_runtime.h"

#include <csignal>
#include <exception>

#include "crash/crash_codes.h"
#include "crash/crash_filter.h"

namespace {

using InvalidParameterHandler = void(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int,
                                               uintptr_t);
using SetInvalidParameterHandler = InvalidParameterHandler(__cdecl*)(InvalidParameterHandler);

// The runtime's abort raises SIGABRT before it ends the process with exit code 3.
void __cdecl CrashOnAbortSignal(int) { CrashWithoutException(kCrashAbort); }

void CrashOnTerminate() { CrashWithoutException(kCrashTerminate); }

}  // namespace

// The compiler's runtime calls this for a pure virtual function; its own would go to
// std::terminate, and the dump would not tell the two apart.
extern "C" void __cxa_pure_virtual() { CrashWithoutException(kCrashPureCall); }

void __cdecl CrashOnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int, uintptr_t)
{
    CrashWithoutException(kCrashInvalidParameter);
}

void InstallRuntimeCrashHandlers()
{
    signal(SIGABRT, CrashOnAbortSignal);
    std::set_terminate(CrashOnTerminate);
    // The import library's _set_invalid_parameter_handler only keeps the handler to itself, so
    // the runtime's own is looked up. A runtime without one (Wine's msvcrt) does not end the
    // process on an invalid parameter: the function returns its error.
    HMODULE runtime = GetModuleHandleW(L"msvcrt.dll");
    FARPROC found = runtime != nullptr ? GetProcAddress(runtime, "_set_invalid_parameter_handler") : nullptr;
    if (found != nullptr)
        reinterpret_cast<SetInvalidParameterHandler>(reinterpret_cast<void (*)()>(found))(CrashOnInvalidParameter);
}

void CrashWithoutException(DWORD code)
{
    CONTEXT context;
    RtlCaptureContext(&context);
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = code;
    record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
    record.ExceptionAddress = reinterpret_cast<void*>(context.Eip);
    EXCEPTION_POINTERS pointers = {&record, &context};
    // Called, not raised: a frame that handles every exception (a window procedure's caller on
    // some systems) would otherwise let the program run on after abort.
    CrashFilter(&pointers);
    TerminateProcess(GetCurrentProcess(), code);
    for (;;) Sleep(INFINITE);
}
