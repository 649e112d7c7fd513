#include "crash/crash_writer.h"

#include <cstdlib>
#include <cwchar>

#include "crash/companion_start.h"
#include "crash/dump_name.h"
#include "platform/system_dlls.h"

namespace {

wchar_t programFolder[260];
wchar_t programName[256];
wchar_t tempFolder[260];
int haveProgramFolder = 0;

void SetStage(CrashJob& job, CrashStage stage) { InterlockedExchange(&job.stage, stage); }

// The name of a dump in folder, with the local time of this moment.
bool FormatCrashDumpName(wchar_t* dumpName, const wchar_t* folder)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    srand(GetTickCount());
    const int random = rand() % 1000;
    return FormatDumpName(dumpName, 260, folder, programName, now, random) != 0;
}

// Deleting is shared so that a file made by a writer that was stopped before it handed the handle
// over can still be removed.
bool CreateDumpFileIn(CrashJob& job, const wchar_t* folder)
{
    if (folder[0] == L'\0' || !FormatCrashDumpName(job.dumpName, folder)) return false;
    const HANDLE file = CreateFileW(job.dumpName, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        job.dumpName[0] = L'\0';
        return false;
    }
    job.file = file;
    return true;
}

// An install folder is often closed to the user, and a program folder can be too deep for the
// whole name: the dump then goes to the user's temporary folder. Without dbghelp, loaded when the
// writer started, no dump can be written: that is told like a file that could not be created.
bool CreateDumpFile(CrashJob& job)
{
    if (!systemDlls.miniDumpWriteDump) return false;
    return (haveProgramFolder && CreateDumpFileIn(job, programFolder)) || CreateDumpFileIn(job, tempFolder);
}

void WriteDump(CrashJob& job)
{
    const HANDLE file = job.file;
    if (file == INVALID_HANDLE_VALUE) return;  // the dump is already written and closed
    // A writer that was stopped half-way leaves bytes behind.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    MINIDUMP_EXCEPTION_INFORMATION information;
    information.ThreadId = job.threadId;
    information.ExceptionPointers = job.exception;
    information.ClientPointers = FALSE;
    systemDlls.miniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal,
                      job.exception != nullptr ? &information : nullptr, nullptr, nullptr);
    job.file = INVALID_HANDLE_VALUE;
    CloseHandle(file);
}

CrashJob* boxJob = nullptr;
HHOOK boxHook = nullptr;

LRESULT CALLBACK NoteBoxShown(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && boxJob != nullptr) InterlockedExchange(&boxJob->boxShown, 1);
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

// The box is watched for: one that cannot appear, because the faulting thread holds a lock that
// it needs, must not hold the process up as one that waits for the user does.
void ShowDumpFailure(CrashJob& job)
{
    wchar_t message[256];
    _snwprintf(message, 256, L"Failed Create DumpFile!! (%s, %s)", programFolder, programName);
    message[255] = L'\0';
    boxJob = &job;
    boxHook = SetWindowsHookExW(WH_CBT, NoteBoxShown, nullptr, GetCurrentThreadId());
    MessageBoxW(nullptr, message, L"Error", MB_OK);
    if (boxHook != nullptr) UnhookWindowsHookEx(boxHook);
    // Done before the box counts as gone: a thread that polls in between and finds the stage
    // overrun must find nothing left to do, not a box still to show.
    SetStage(job, kCrashDone);
    InterlockedExchange(&job.boxShown, 0);
}

}  // namespace

void PrepareCrashWriter()
{
    haveProgramFolder = GetProgramFolder(programFolder, 260);
    GetProgramName(programName, 256);
    const DWORD length = GetTempPathW(260, tempFolder);
    if (length == 0 || length >= 260) tempFolder[0] = L'\0';
    PrepareCompanion();
}

void DiscardUnfinishedDump(CrashJob& job)
{
    if (job.stage != kCrashCreatingFile) return;
    if (job.file != INVALID_HANDLE_VALUE) {
        CloseHandle(job.file);
        job.file = INVALID_HANDLE_VALUE;
    }
    if (job.dumpName[0] != L'\0') DeleteFileW(job.dumpName);
    job.dumpName[0] = L'\0';
}

void CarryOnCrash(CrashJob& job)
{
    if (job.stage <= kCrashCreatingFile) {
        DiscardUnfinishedDump(job);
        SetStage(job, kCrashCreatingFile);
        SetStage(job, CreateDumpFile(job) ? kCrashWritingDump : kCrashReportingFailure);
    }
    if (job.stage == kCrashWritingDump) {
        WriteDump(job);
        SetStage(job, kCrashStartingCompanion);
    }
    if (job.stage == kCrashStartingCompanion) {
        // A writer stopped inside the start (behind a prompt, or in the shell) may have started
        // the companion or may yet do so: the start is claimed first, and whoever carries the job
        // on after a claim never starts a second one.
        if (InterlockedExchange(&job.companionClaimed, 1) == 0) StartCompanion(job.dumpName);
        SetStage(job, kCrashDone);
    }
    if (job.stage == kCrashReportingFailure) ShowDumpFailure(job);
}
