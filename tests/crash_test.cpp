// Runs a program that installs the crash filter and faults, each time in folders of its own, and
// looks at what it left behind: the dump, the companion's command line, the failure message.
#include <gtest/gtest.h>

#include <windows.h>
#include <dbghelp.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "companion/report.h"
#include "crash/crash_codes.h"

namespace {

constexpr wchar_t kProgram[] = L"crash_test_target";
constexpr wchar_t kCompanionRecord[] = L"companion-command-line.txt";
constexpr wchar_t kAttachDll[] = L"crash_test_attach.dll";
constexpr DWORD kAccessViolation = 0xC0000005;

std::wstring OwnFolder()
{
    wchar_t path[1024];
    GetModuleFileNameW(nullptr, path, 1024);
    return FolderOf(path);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void DeleteTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteTree(folder + name + L"\\");
            else DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

std::vector<std::wstring> DumpsIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*.dmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::wstring ReadUtf16File(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return L"";
    std::wstring text(GetFileSize(file, nullptr) / sizeof(wchar_t), L'\0');
    DWORD read = 0;
    ReadFile(file, &text[0], static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
    CloseHandle(file);
    return text;
}

// The companion runs on its own after the crashed program ended, so its record is waited for.
bool WaitForFile(const std::wstring& path, DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (Exists(path)) return true;
        Sleep(50);
    }
    return Exists(path);
}

// This process's environment with TMP and TEMP pointing at tempFolder.
std::vector<wchar_t> EnvironmentWithTemp(const std::wstring& tempFolder)
{
    std::vector<wchar_t> block;
    wchar_t* strings = GetEnvironmentStringsW();
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"TMP=", 4) == 0 || _wcsnicmp(entry, L"TEMP=", 5) == 0) continue;
        block.insert(block.end(), entry, entry + wcslen(entry) + 1);
    }
    FreeEnvironmentStringsW(strings);
    for (const std::wstring& entry : {L"TMP=" + tempFolder, L"TEMP=" + tempFolder})
        block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    block.push_back(L'\0');
    return block;
}

struct RunResult {
    bool finished = false;
    DWORD exitCode = 0;
    DWORD mainThreadId = 0;
};

RunResult RunCrashing(const std::wstring& program, const std::wstring& arguments, const std::wstring& currentFolder,
                      const std::wstring& tempFolder = L"", const std::function<void()>& whileSuspended = {})
{
    RunResult result;
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    std::vector<wchar_t> environment;
    if (!tempFolder.empty()) environment = EnvironmentWithTemp(tempFolder);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                        environment.empty() ? nullptr : environment.data(), currentFolder.c_str(), &startup, &process)) {
        ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
        return result;
    }
    result.mainThreadId = process.dwThreadId;
    if (whileSuspended) whileSuspended();
    ResumeThread(process.hThread);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        result.finished = true;
        GetExitCodeProcess(process.hProcess, &result.exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

ULONGLONG Seconds(const SYSTEMTIME& time)
{
    FILETIME fileTime;
    SystemTimeToFileTime(&time, &fileTime);
    return ((static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime) / 10000000;
}

// The local time written into a dump's name, or false when the name does not have the form
// "crash_test_target_YYYY-MM-DD HH-MM-SS(NNN).dmp".
bool ParseDumpName(const std::wstring& name, SYSTEMTIME& time, const std::wstring& program = kProgram)
{
    const std::wregex pattern(program +
                              L"_(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2})-(\\d{2})-(\\d{2})\\((\\d{3})\\)\\.dmp");
    std::wsmatch match;
    if (!std::regex_match(name, match, pattern)) return false;
    time = {};
    time.wYear = static_cast<WORD>(std::stoi(match[1]));
    time.wMonth = static_cast<WORD>(std::stoi(match[2]));
    time.wDay = static_cast<WORD>(std::stoi(match[3]));
    time.wHour = static_cast<WORD>(std::stoi(match[4]));
    time.wMinute = static_cast<WORD>(std::stoi(match[5]));
    time.wSecond = static_cast<WORD>(std::stoi(match[6]));
    return true;
}

struct DumpFacts {
    bool signature = false;
    bool hasException = false;
    DWORD exceptionCode = 0;
    ULONG32 exceptionThreadId = 0;
    bool exceptionThreadListed = false;
    std::vector<std::wstring> modules;
};

DumpFacts ReadDump(const std::wstring& path)
{
    DumpFacts facts;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return facts;
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (view != nullptr && GetFileSize(file, nullptr) >= sizeof(MINIDUMP_HEADER)) {
        facts.signature = std::memcmp(view, "MDMP", 4) == 0;
        void* stream = nullptr;
        ULONG size = 0;
        if (facts.signature && MiniDumpReadDumpStream(view, ExceptionStream, nullptr, &stream, &size)) {
            const auto* exception = static_cast<MINIDUMP_EXCEPTION_STREAM*>(stream);
            facts.hasException = true;
            facts.exceptionCode = exception->ExceptionRecord.ExceptionCode;
            facts.exceptionThreadId = exception->ThreadId;
        }
        if (facts.hasException && MiniDumpReadDumpStream(view, ThreadListStream, nullptr, &stream, &size)) {
            const auto* threads = static_cast<MINIDUMP_THREAD_LIST*>(stream);
            for (ULONG32 i = 0; i < threads->NumberOfThreads; ++i)
                if (threads->Threads[i].ThreadId == facts.exceptionThreadId) facts.exceptionThreadListed = true;
        }
        if (facts.signature && MiniDumpReadDumpStream(view, ModuleListStream, nullptr, &stream, &size)) {
            const auto* modules = static_cast<MINIDUMP_MODULE_LIST*>(stream);
            for (ULONG32 i = 0; i < modules->NumberOfModules; ++i) {
                const auto* name = reinterpret_cast<const MINIDUMP_STRING*>(static_cast<const char*>(view) +
                                                                            modules->Modules[i].ModuleNameRva);
                facts.modules.emplace_back(name->Buffer, name->Length / sizeof(WCHAR));
            }
        }
    }
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    CloseHandle(file);
    return facts;
}

// Each test gets a fresh folder below the temporary folder, removed afterwards.
class CrashTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        static int counter = 0;
        root = std::wstring(temp) + L"quillet crash " + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(++counter) + L"\\";
        ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    }
    void TearDown() override { DeleteTree(root); }

    std::wstring MakeFolder(const std::wstring& path)
    {
        EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "cannot make a folder, error " << GetLastError();
        return path;
    }
    // Copies the crashing program, and the stand-in companion when asked, into folder.
    // The DLL whose attach aborts goes along.
    std::wstring PlaceProgram(const std::wstring& folder, bool withCompanion)
    {
        const std::wstring program = folder + kProgram + L".exe";
        EXPECT_TRUE(CopyFileW((OwnFolder() + kProgram + L".exe").c_str(), program.c_str(), FALSE));
        EXPECT_TRUE(CopyFileW((OwnFolder() + kAttachDll).c_str(), (folder + kAttachDll).c_str(), FALSE));
        if (withCompanion) PlaceCompanion(folder);
        return program;
    }
    void PlaceCompanion(const std::wstring& folder)
    {
        EXPECT_TRUE(CopyFileW((OwnFolder() + L"crash_test_companion.exe").c_str(), (folder + L"ZidaRevoda.exe").c_str(),
                              FALSE));
    }

    std::wstring root;
};

// The dump of a crash between before and after, as its single file in folder; empty when there
// is none or more than one, or when its name does not match.
std::wstring FindDump(const std::wstring& folder, const SYSTEMTIME& before, const SYSTEMTIME& after,
                      const std::wstring& program = kProgram)
{
    const std::vector<std::wstring> dumps = DumpsIn(folder);
    if (dumps.size() != 1) {
        ADD_FAILURE() << dumps.size() << " dumps in the folder";
        return L"";
    }
    SYSTEMTIME named;
    if (!ParseDumpName(dumps[0], named, program)) {
        ADD_FAILURE() << "dump name does not match: " << testing::PrintToString(dumps[0]);
        return L"";
    }
    EXPECT_LE(Seconds(before), Seconds(named));
    EXPECT_LE(Seconds(named), Seconds(after));
    return folder + dumps[0];
}

void ExpectCompanionGot(const std::wstring& folder, const std::wstring& dumpPath)
{
    const std::wstring record = folder + kCompanionRecord;
    ASSERT_TRUE(WaitForFile(record, 15000)) << "the companion did not run";
    const std::wstring commandLine = ReadUtf16File(record);
    EXPECT_EQ(ParameterString(commandLine.c_str()), dumpPath) << testing::PrintToString(commandLine);
    // Unquoted, exactly as written, as the whole parameter string.
    EXPECT_EQ(commandLine.substr(commandLine.size() - dumpPath.size() - 1), L" " + dumpPath);
}

struct FaultCase {
    const wchar_t* argument;
    DWORD code;
};

// The crashing program's argument, which is ASCII, as the name of a test case.
std::string TestName(const wchar_t* argument) { return std::string(argument, argument + wcslen(argument)); }

class CrashFaultTest : public CrashTest, public testing::WithParamInterface<FaultCase> {};

// A book folder is the current folder, as after the Open dialog, and holds a file named like the
// companion: only the companion in the program's own folder may run.
TEST_P(CrashFaultTest, WritesTheDumpAndStartsTheCompanionFromTheProgramFolder)
{
    const std::wstring programFolder = MakeFolder(root + L"program folder\\");
    const std::wstring bookFolder = MakeFolder(root + L"book folder\\");
    const std::wstring program = PlaceProgram(programFolder, true);
    PlaceCompanion(bookFolder);

    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const RunResult run = RunCrashing(program, GetParam().argument, bookFolder);
    GetLocalTime(&after);
    ASSERT_TRUE(run.finished) << "the crashing program did not end";
    EXPECT_EQ(run.exitCode, GetParam().code);

    const std::wstring dump = FindDump(programFolder, before, after);
    ASSERT_FALSE(dump.empty());
    const DumpFacts facts = ReadDump(dump);
    EXPECT_TRUE(facts.signature);
    ASSERT_TRUE(facts.hasException);
    EXPECT_EQ(facts.exceptionCode, GetParam().code);
    EXPECT_EQ(facts.exceptionThreadId, run.mainThreadId);
    EXPECT_TRUE(facts.exceptionThreadListed);
    EXPECT_NE(std::find(facts.modules.begin(), facts.modules.end(), program), facts.modules.end())
        << testing::PrintToString(facts.modules);

    ExpectCompanionGot(programFolder, dump);
    EXPECT_FALSE(Exists(bookFolder + kCompanionRecord));
    EXPECT_TRUE(DumpsIn(bookFolder).empty());
}

// In loader_lock, heap_lock and attach_abort the writer thread waits for a lock that the faulting
// thread holds, so the faulting thread writes the dump itself once the writer overran its bound.
// In window_procedure, dialog_procedure and message_box_timer the fault is in a window procedure
// that a message loop called, the thread's own or a modal one.
INSTANTIATE_TEST_SUITE_P(Faults, CrashFaultTest,
                         testing::Values(FaultCase{L"access", kAccessViolation},
                                         FaultCase{L"divide", EXCEPTION_INT_DIVIDE_BY_ZERO},
                                         FaultCase{L"stack", EXCEPTION_STACK_OVERFLOW},
                                         FaultCase{L"abort", kCrashAbort},
                                         FaultCase{L"terminate", kCrashTerminate},
                                         FaultCase{L"pure_virtual", kCrashPureCall},
                                         FaultCase{L"invalid_parameter", kCrashInvalidParameter},
                                         FaultCase{L"loader_lock", kAccessViolation},
                                         FaultCase{L"heap_lock", kAccessViolation},
                                         FaultCase{L"attach_abort", kCrashAbort},
                                         FaultCase{L"window_procedure", kAccessViolation},
                                         FaultCase{L"dialog_procedure", kAccessViolation},
                                         FaultCase{L"message_box_timer", kAccessViolation}),
                         [](const testing::TestParamInfo<FaultCase>& info) { return TestName(info.param.argument); });

TEST_F(CrashTest, CompanionMissingFromTheProgramFolderIsNotLookedForElsewhere)
{
    const std::wstring programFolder = MakeFolder(root + L"program\\");
    const std::wstring bookFolder = MakeFolder(root + L"books\\");
    const std::wstring program = PlaceProgram(programFolder, false);
    PlaceCompanion(bookFolder);

    const RunResult run = RunCrashing(program, L"access", bookFolder);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(DumpsIn(programFolder).size(), 1u);
    // Nothing can announce that a program did not start, so a started one is given time to show.
    EXPECT_FALSE(WaitForFile(bookFolder + kCompanionRecord, 3000));
}

// Neither the program's folder nor the temporary folder takes the dump. A read-only attribute does
// not stop Wine from creating files in a folder, and the tests may run as a user whom file modes do
// not stop, so the folder is made impossible to write into another way: once the program runs, its
// folder is moved away and a file takes the folder's name; the temporary folder is one that is not
// there. (crash_protected_folder runs a folder that refuses files as an install folder does.)
// Under the loader lock the writer's box cannot come up, so the thread that faulted shows it. A
// user who reads the box for longer than the writer's bounds gets no second box.
struct BoxCase {
    const wchar_t* argument;
    const wchar_t* readingMilliseconds;
};

class CrashBoxTest : public CrashTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(CrashBoxTest, DumpThatCannotBeCreatedIsReportedInAMessageBox)
{
    const std::wstring programFolder = MakeFolder(root + L"program\\");
    const std::wstring program = PlaceProgram(programFolder, true);
    const std::wstring folderName = root + L"program";
    const std::wstring movedFolder = root + L"moved\\";
    const std::wstring boxRecord = root + L"box.txt";

    const std::wstring arguments = std::wstring(GetParam().argument) + L" --box-record \"" + boxRecord +
                                   L"\" --box-wait " + GetParam().readingMilliseconds;
    const RunResult run = RunCrashing(program, arguments, root, root + L"no temp\\", [&] {
        ASSERT_TRUE(MoveFileW(folderName.c_str(), (root + L"moved").c_str())) << GetLastError();
        HANDLE file = CreateFileW(folderName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kAccessViolation);
    EXPECT_EQ(ReadUtf16File(boxRecord), L"caption=Error\n"
                                        L"text=Failed Create DumpFile!! (" + programFolder + L", crash_test_target)\n"
                                        L"owner=none\n"
                                        L"buttons=1 \n"
                                        L"boxes=1\n");
    EXPECT_TRUE(DumpsIn(movedFolder).empty());
}

INSTANTIATE_TEST_SUITE_P(Locks, CrashBoxTest,
                         testing::Values(BoxCase{L"access", L"100"}, BoxCase{L"access", L"8000"},
                                         BoxCase{L"loader_lock", L"100"}),
                         [](const testing::TestParamInfo<BoxCase>& info) {
                             return TestName(info.param.argument) + "_read_for_" +
                                    TestName(info.param.readingMilliseconds) + "ms";
                         });

// No dump can be written: another thread holds the heap lock for ever, so neither the writer nor
// the thread that faulted can create the file; or the thread that holds the heap lock overflowed
// its stack and has none left to write with. The process still ends, with the crash's code, and
// leaves no empty dump file behind.
class CrashWithoutDumpTest : public CrashTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(CrashWithoutDumpTest, ProcessEndsWithoutADump)
{
    const std::wstring programFolder = MakeFolder(root + L"program\\");
    const std::wstring program = PlaceProgram(programFolder, true);

    const RunResult run = RunCrashing(program, GetParam().argument, root);
    ASSERT_TRUE(run.finished) << "the crashing program did not end";
    EXPECT_EQ(run.exitCode, GetParam().code);
    EXPECT_TRUE(DumpsIn(programFolder).empty());
    EXPECT_FALSE(WaitForFile(programFolder + kCompanionRecord, 3000));
}

INSTANTIATE_TEST_SUITE_P(Locks, CrashWithoutDumpTest,
                         testing::Values(FaultCase{L"heap_held_elsewhere", kAccessViolation},
                                         FaultCase{L"stack_heap_lock", EXCEPTION_STACK_OVERFLOW}),
                         [](const testing::TestParamInfo<FaultCase>& info) { return TestName(info.param.argument); });

// The writer stalls right after it made the dump file, before it hands the file over, as one
// stopped by a lock inside the call would. The thread that faulted takes over and starts again; the
// first file does not stay behind empty.
TEST_F(CrashTest, WriterStalledWhileCreatingTheFileLeavesOneDump)
{
    const std::wstring programFolder = MakeFolder(root + L"program\\");
    const std::wstring program = PlaceProgram(programFolder, true);

    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const RunResult run = RunCrashing(program, L"access --writer-stalls-on-create", root);
    GetLocalTime(&after);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kAccessViolation);
    const std::wstring dump = FindDump(programFolder, before, after);
    ASSERT_FALSE(dump.empty());
    const DumpFacts facts = ReadDump(dump);
    EXPECT_TRUE(facts.signature);
    EXPECT_EQ(facts.exceptionCode, kAccessViolation);
    EXPECT_EQ(facts.exceptionThreadId, run.mainThreadId);
    ExpectCompanionGot(programFolder, dump);
}

// The same stall after a stack overflow: the thread that faulted has no stack to write with, and
// the file the writer made is not left behind either.
TEST_F(CrashTest, StackOverflowWhileTheWriterStallsCreatingTheFileLeavesNoDump)
{
    const std::wstring programFolder = MakeFolder(root + L"program\\");
    const std::wstring program = PlaceProgram(programFolder, true);

    const RunResult run = RunCrashing(program, L"stack --writer-stalls-on-create", root);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(EXCEPTION_STACK_OVERFLOW));
    EXPECT_TRUE(DumpsIn(programFolder).empty()) << testing::PrintToString(DumpsIn(programFolder));
    EXPECT_FALSE(WaitForFile(programFolder + kCompanionRecord, 3000));
}

size_t LineCount(const std::wstring& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), L'\n')); }

// The companion's start as the platform receives it: its full path, the verb "open", the dump's
// path unquoted as the parameters, no working folder or owner, shown normally; without the zone
// check, which would hold a companion unpacked from a downloaded zip behind a prompt, without
// error boxes, and done before the call returns, as the crashed process ends right after.
TEST_F(CrashTest, CompanionIsStartedWithoutTheZoneCheck)
{
    const std::wstring programFolder = MakeFolder(root + L"program folder\\");
    const std::wstring program = PlaceProgram(programFolder, true);
    const std::wstring startRecord = root + L"starts.txt";

    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const RunResult run = RunCrashing(program, L"access --start-record \"" + startRecord + L"\"", root);
    GetLocalTime(&after);
    ASSERT_TRUE(run.finished);
    const std::wstring dump = FindDump(programFolder, before, after);
    ASSERT_FALSE(dump.empty());
    wchar_t mask[16];
    swprintf(mask, 16, L"0x%08lx", static_cast<unsigned long>(SEE_MASK_NOZONECHECKS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC));
    EXPECT_EQ(ReadUtf16File(startRecord), L"mask=" + std::wstring(mask) + L" verb=open file=" + programFolder +
                                              L"ZidaRevoda.exe parameters=" + dump + L" directory= show=" +
                                              std::to_wstring(SW_SHOW) + L" window=none\n");
    ExpectCompanionGot(programFolder, dump);
}

// The writer is held inside the companion's start past its bound, as behind a prompt or a lock in
// the shell, after the companion was started: the thread that faulted carries the job on and
// starts it no second time.
TEST_F(CrashTest, WriterHeldInsideTheCompanionStartStartsItOnce)
{
    const std::wstring programFolder = MakeFolder(root + L"program\\");
    const std::wstring program = PlaceProgram(programFolder, true);
    const std::wstring startRecord = root + L"starts.txt";

    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const RunResult run =
        RunCrashing(program, L"access --writer-stalls-in-start --start-record \"" + startRecord + L"\"", root);
    GetLocalTime(&after);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kAccessViolation);
    const std::wstring dump = FindDump(programFolder, before, after);
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(ReadDump(dump).exceptionCode, kAccessViolation);
    ExpectCompanionGot(programFolder, dump);
    // A second companion started as the process ended would still be on its way: it is given time.
    Sleep(3000);
    EXPECT_EQ(LineCount(ReadUtf16File(programFolder + L"companion-starts.txt")), 1u);
    EXPECT_EQ(LineCount(ReadUtf16File(startRecord)), 1u);
}

// A program installed where the user may not create files: the dump goes to the temporary folder
// and the companion gets that path; no failure box. crash_protected_folder runs this with the
// program in a folder whose file modes forbid writing, under a Wine server that file modes stop,
// and names the folder in QUILLET_CRASH_FOLDER.
TEST_F(CrashTest, DISABLED_ProtectedProgramFolderSendsTheDumpToTheTemporaryFolder)
{
    const wchar_t* named = _wgetenv(L"QUILLET_CRASH_FOLDER");
    ASSERT_NE(named, nullptr) << "run by crash_protected_folder, which names the folder";
    const std::wstring programFolder = named;
    const std::wstring probe = programFolder + L"probe.txt";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileW(probe.c_str());
    }
    ASSERT_EQ(file, INVALID_HANDLE_VALUE) << "the folder takes new files";
    ASSERT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(Exists(programFolder + kProgram + L".exe"));
    const std::wstring tempFolder = MakeFolder(root + L"temp\\");
    const std::wstring boxRecord = root + L"box.txt";

    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const RunResult run = RunCrashing(programFolder + kProgram + L".exe", L"access --box-record \"" + boxRecord + L"\"",
                                      root, tempFolder);
    GetLocalTime(&after);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kAccessViolation);
    EXPECT_FALSE(Exists(boxRecord)) << testing::PrintToString(ReadUtf16File(boxRecord));
    EXPECT_TRUE(DumpsIn(programFolder).empty());
    const std::wstring dump = FindDump(tempFolder, before, after);
    ASSERT_FALSE(dump.empty());
    const DumpFacts facts = ReadDump(dump);
    EXPECT_TRUE(facts.signature);
    EXPECT_EQ(facts.exceptionCode, kAccessViolation);
    // The stand-in companion writes its record in the temporary folder, its own refusing it too.
    ExpectCompanionGot(tempFolder, dump);
}

// A system DLL that quillet.exe loads at start-up, before its window, aborts in its attach: the
// crash filter is already there, and the crash leaves its dump and starts the companion.
// crash_start_up_dll runs this in a prefix whose system folder holds that DLL, with quillet.exe
// and the stand-in companion in the folder named in QUILLET_CRASH_FOLDER.
TEST_F(CrashTest, DISABLED_StartUpDllThatAbortsIsDumped)
{
    const wchar_t* named = _wgetenv(L"QUILLET_CRASH_FOLDER");
    ASSERT_NE(named, nullptr) << "run by crash_start_up_dll, which names the folder";
    const std::wstring programFolder = named;

    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const RunResult run = RunCrashing(programFolder + L"quillet.exe", L"", root);
    GetLocalTime(&after);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kCrashAbort);
    const std::wstring dump = FindDump(programFolder, before, after, L"quillet");
    ASSERT_FALSE(dump.empty());
    const DumpFacts facts = ReadDump(dump);
    EXPECT_TRUE(facts.signature);
    EXPECT_EQ(facts.exceptionCode, kCrashAbort);
    EXPECT_EQ(facts.exceptionThreadId, run.mainThreadId);
    ExpectCompanionGot(programFolder, dump);
}

// The dump's name would not fit 260 characters beside the program, so it goes to the
// temporary folder, and the companion is still started from the program's folder.
TEST_F(CrashTest, FolderTooDeepForTheDumpNameSendsTheDumpToTheTemporaryFolder)
{
    const std::wstring tempFolder = MakeFolder(root + L"temp\\");
    std::wstring deepFolder = root;
    while (deepFolder.size() < 220) deepFolder = MakeFolder(deepFolder + L"deeper\\");
    deepFolder = MakeFolder(deepFolder + std::wstring(230 - deepFolder.size() - 1, L'd') + L"\\");
    ASSERT_EQ(deepFolder.size(), 230u);
    const std::wstring program = PlaceProgram(deepFolder, true);

    SYSTEMTIME before, after;
    GetLocalTime(&before);
    const RunResult run = RunCrashing(program, L"divide", root, tempFolder);
    GetLocalTime(&after);
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(DumpsIn(deepFolder).empty());
    const std::wstring dump = FindDump(tempFolder, before, after);
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(ReadDump(dump).exceptionCode, static_cast<DWORD>(EXCEPTION_INT_DIVIDE_BY_ZERO));
    ExpectCompanionGot(deepFolder, dump);
}

}  // namespace
