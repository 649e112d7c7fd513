#include "crash/crash_writer.h"

#include <cstdlib>
#include <cwchar>

#include "crash/companion_start.h"
#include "crash/dump_name.h"
#include "reader/system_dlls.h"

namespace {

HANDLE crashEvent = nullptr;
HANDLE doneEvent = nullptr;
DWORD writerThreadId = 0;
DWORD crashThreadId = 0;
EXCEPTION_POINTERS* crashException = nullptr;

DWORD WINAPI CrashWriterMain(void*)
{
    LoadDumpWriterDll();
    // The runtime makes a thread's generator state on first use, on the heap; making it now keeps
    // the heap, which the faulting thread may have left locked, out of the crash path.
    rand();
    if (WaitForSingleObject(crashEvent, INFINITE) == WAIT_OBJECT_0) WriteCrashDump(crashThreadId, crashException);
    SetEvent(doneEvent);
    return 0;
}

void ShowDumpFailure(const wchar_t* folder, const wchar_t* name)
{
    wchar_t message[256];
    _snwprintf(message, 256, L"Failed Create DumpFile!! (%s, %s)", folder, name);
    message[255] = L'\0';
    MessageBoxW(nullptr, message, L"Error", MB_OK);
}

// A program folder too deep for the whole name sends the dump to the user's temporary folder.
int FormatDumpNameInTempFolder(wchar_t* dumpName, const wchar_t* name, const SYSTEMTIME& time, int random)
{
    wchar_t temp[260];
    const DWORD length = GetTempPathW(260, temp);
    if (length == 0 || length >= 260) {
        dumpName[0] = L'\0';
        return 0;
    }
    return FormatDumpName(dumpName, 260, temp, name, time, random);
}

}  // namespace

bool StartCrashWriter()
{
    crashEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    doneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (crashEvent == nullptr || doneEvent == nullptr) return false;
    HANDLE thread = CreateThread(nullptr, 0, CrashWriterMain, nullptr, 0, &writerThreadId);
    if (thread == nullptr) {
        writerThreadId = 0;
        return false;
    }
    CloseHandle(thread);
    return true;
}

bool HandOverCrash(DWORD threadId, EXCEPTION_POINTERS* exception)
{
    if (writerThreadId == 0) return false;
    crashThreadId = threadId;
    crashException = exception;
    if (!SetEvent(crashEvent)) return false;
    WaitForSingleObject(doneEvent, INFINITE);
    return true;
}

bool IsCrashWriterThread() { return writerThreadId != 0 && GetCurrentThreadId() == writerThreadId; }

void WriteCrashDump(DWORD threadId, EXCEPTION_POINTERS* exception)
{
    wchar_t name[256];
    GetProgramName(name, 256);
    SYSTEMTIME now;
    GetLocalTime(&now);
    srand(GetTickCount());
    wchar_t folder[260];
    const int haveFolder = GetProgramFolder(folder, 260);
    const int random = rand() % 1000;

    wchar_t dumpName[260];
    if (!haveFolder || !FormatDumpName(dumpName, 260, folder, name, now, random))
        FormatDumpNameInTempFolder(dumpName, name, now, random);
    HANDLE file = INVALID_HANDLE_VALUE;
    // Without dbghelp, loaded at start-up, no dump can be written: that is told like a file
    // that could not be created.
    if (dumpName[0] != L'\0' && systemDlls.miniDumpWriteDump)
        file = CreateFileW(dumpName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ShowDumpFailure(folder, name);
        return;
    }

    MINIDUMP_EXCEPTION_INFORMATION information;
    information.ThreadId = threadId;
    information.ExceptionPointers = exception;
    information.ClientPointers = FALSE;
    systemDlls.miniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                      exception != nullptr ? &information : nullptr, nullptr, nullptr);
    CloseHandle(file);
    StartCompanion(dumpName);
}
