// Installs the program's crash filter and then crashes as its first argument says:
// - faults: "access", "divide", "stack";
// - crashes that are not exceptions: "abort", "terminate" (an escaped std::bad_alloc),
//   "pure_virtual", "invalid_parameter";
// - an access violation while this thread holds a lock that the dump writer needs: "loader_lock",
//   "heap_lock"; abort in a DLL's attach, under the loader's own lock: "attach_abort";
// - crashes after which no dump can be written: an access violation while another thread holds
//   the heap lock for ever, "heap_held_elsewhere"; a stack overflow while this thread holds the
//   heap lock, "stack_heap_lock";
// - an access violation in a window procedure: called by DispatchMessage, "window_procedure"; a
//   dialog box's procedure called by the dialog's modal loop, "dialog_procedure"; sent to by a
//   timer's handler that a message box's loop dispatched, "message_box_timer".
// Options may follow:
// - "--box-record FILE": a watcher thread writes the caption, the text, the owner and the visible
//   buttons of the first message box of the process, and how many message boxes are up, into FILE
//   (UTF-16) and presses its OK button; "--box-wait MS": as a user who reads for MS milliseconds
//   first;
// - "--writer-stalls-on-create": the first call that creates a ".dmp" file makes it and then never
//   returns, as a writer stopped by a lock inside the call would;
// - "--start-record FILE": each ShellExecuteExW call appends what it was given as a line to FILE
//   (UTF-16) before it runs;
// - "--writer-stalls-in-start": the first ShellExecuteExW call starts the program and then never
//   returns, as a writer held behind a prompt or a lock in the shell would.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>

#include "crash/crash_filter.h"
#include "crash/crash_runtime.h"

// While a base is being constructed its virtual functions are its own, here a pure one. Outside
// the anonymous namespace, so that the compiler cannot see every override and call Square's.
struct Shape {
    Shape();
    virtual ~Shape() = default;
    virtual int Area() = 0;
};
struct Square : Shape {
    int Area() override { return 1; }
};
__attribute__((noipa)) int AreaOf(Shape* shape) { return shape->Area(); }
Shape::Shape() { AreaOf(this); }

namespace {

const wchar_t* boxRecordPath = nullptr;
DWORD boxWait = 100;  // lets the box finish setting up its text and buttons
volatile int zero = 0;
volatile int one = 1;  // both volatile, or 1 / x compiles to a comparison
volatile int keepRecursing = 1;

std::wstring TextOf(HWND window)
{
    wchar_t buffer[1024] = L"";
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

BOOL CALLBACK FindOwnMessageBox(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[32] = L"";
    GetClassNameW(window, className, 32);
    if (process != GetCurrentProcessId() || wcscmp(className, L"#32770") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

BOOL CALLBACK CountOwnMessageBoxes(HWND window, LPARAM count)
{
    HWND box = nullptr;
    FindOwnMessageBox(window, reinterpret_cast<LPARAM>(&box));
    if (box != nullptr && IsWindowVisible(box)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

void RecordBox(HWND box)
{
    std::wstring record = L"caption=" + TextOf(box) + L"\n";
    HWND text = GetDlgItem(box, 0xFFFF);
    record += L"text=" + (text ? TextOf(text) : std::wstring()) + L"\n";
    record += GetWindow(box, GW_OWNER) ? L"owner=yes\n" : L"owner=none\n";
    record += L"buttons=";
    for (int id = IDOK; id <= IDCONTINUE; ++id) {
        HWND button = GetDlgItem(box, id);
        if (button && IsWindowVisible(button)) record += std::to_wstring(id) + L" ";
    }
    int boxes = 0;
    EnumWindows(CountOwnMessageBoxes, reinterpret_cast<LPARAM>(&boxes));
    record += L"\nboxes=" + std::to_wstring(boxes) + L"\n";
    HANDLE file = CreateFileW(boxRecordPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

HANDLE watcherReady = nullptr;

// Message boxes of other threads cannot be hooked from here, so the watcher looks for them. It is
// ready once it has looked once: a thread still starting, or calling the window functions for the
// first time, would wait for a loader lock taken to crash.
DWORD WINAPI WatchForMessageBox(void*)
{
    for (int tries = 0; tries < 3000; ++tries) {
        HWND box = nullptr;
        EnumWindows(FindOwnMessageBox, reinterpret_cast<LPARAM>(&box));
        if (tries == 0) SetEvent(watcherReady);
        if (box) {
            Sleep(boxWait);
            RecordBox(box);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        Sleep(20);
    }
    return 0;
}

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char block[512];
    block[0] = static_cast<char>(depth);
    if (!keepRecursing) return block[0];
    return Recurse(depth + 1) + block[0];
}

void AccessViolation() { *static_cast<volatile int*>(nullptr) = 1; }

using LockLoaderLock = LONG(NTAPI*)(ULONG flags, ULONG* state, ULONG_PTR* cookie);

void TakeLoaderLock()
{
    FARPROC found = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrLockLoaderLock");
    if (found == nullptr) ExitProcess(4);
    ULONG state = 0;
    ULONG_PTR cookie = 0;
    if (reinterpret_cast<LockLoaderLock>(reinterpret_cast<void (*)()>(found))(0, &state, &cookie) != 0) ExitProcess(4);
}

// The DLL beside this program whose attach aborts.
void LoadAbortingDll()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* slash = length > 0 && length < MAX_PATH ? wcsrchr(path, L'\\') : nullptr;
    if (slash == nullptr || (slash - path) + 24 >= MAX_PATH) ExitProcess(4);
    wcscpy(slash + 1, L"crash_test_attach.dll");
    LoadLibraryW(path);
}

HANDLE heapTaken = nullptr;

DWORD WINAPI HoldHeapForEver(void*)
{
    HeapLock(GetProcessHeap());
    SetEvent(heapTaken);
    Sleep(INFINITE);
    return 0;
}

void HeapHeldElsewhere()
{
    heapTaken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE holder = heapTaken ? CreateThread(nullptr, 0, HoldHeapForEver, nullptr, 0, nullptr) : nullptr;
    if (holder == nullptr || WaitForSingleObject(heapTaken, 10000) != WAIT_OBJECT_0) ExitProcess(4);
    AccessViolation();
}

// Wine's msvcrt takes no invalid parameter handler and returns an error instead, so there the
// handler that a runtime would call is called as the runtime would.
void InvalidParameter()
{
    wchar_t drive[3];
    _wsplitpath_s(nullptr, drive, 3, nullptr, 0, nullptr, 0, nullptr, 0);
    CrashOnInvalidParameter(nullptr, nullptr, nullptr, 0, 0);
}

using CreateFileFunction = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);

CreateFileFunction realCreateFile = nullptr;
volatile LONG stalled = 0;

HANDLE WINAPI CreateFileThenStall(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE model)
{
    const HANDLE file = realCreateFile(name, access, share, security, disposition, flags, model);
    const size_t length = wcslen(name);
    if (file != INVALID_HANDLE_VALUE && length > 4 && _wcsicmp(name + length - 4, L".dmp") == 0 &&
        InterlockedExchange(&stalled, 1) == 0)
        Sleep(INFINITE);
    return file;
}

constexpr UINT kFaultMessage = WM_APP + 1;

// Faults on kFaultMessage; a timer's message sends it kFaultMessage, so the fault is one call
// deeper than the loop that dispatched the timer.
LRESULT CALLBACK FaultingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFaultMessage) AccessViolation();
    if (message == WM_TIMER) {
        KillTimer(window, wParam);
        SendMessageW(window, kFaultMessage, 0, 0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeFaultingWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = FaultingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"CrashTestWindow";
    if (!RegisterClassW(&windowClass)) ExitProcess(4);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"crash test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) ExitProcess(4);
    return window;
}

void FaultInWindowProcedure()
{
    HWND window = MakeFaultingWindow();
    if (!PostMessageW(window, kFaultMessage, 0, 0)) ExitProcess(4);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

void FaultUnderMessageBox()
{
    HWND window = MakeFaultingWindow();
    if (!SetTimer(window, 1, 50, nullptr)) ExitProcess(4);
    MessageBoxW(window, L"A timer of the owner faults.", L"crash test", MB_OK);
}

INT_PTR CALLBACK FaultingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        PostMessageW(dialog, kFaultMessage, 0, 0);
        return TRUE;
    }
    if (message == kFaultMessage) AccessViolation();
    return FALSE;
}

// A dialog template in memory: a captioned box without controls, menu, class or title.
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
};

void FaultInDialogProcedure()
{
    EmptyDialogTemplate dialog = {};
    dialog.header.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    dialog.header.cx = 100;
    dialog.header.cy = 40;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, nullptr, FaultingDialogProc, 0);
}

using ShellExecuteExFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);

ShellExecuteExFunction realShellExecuteEx = nullptr;
const wchar_t* startRecordPath = nullptr;
bool stallInStart = false;
volatile LONG startStalled = 0;

const wchar_t* TextOrEmpty(const wchar_t* text) { return text != nullptr ? text : L""; }

// Written with a stack buffer: the faulting thread may be the one that calls.
void RecordStart(const SHELLEXECUTEINFOW* start)
{
    wchar_t line[2048];
    const int length = _snwprintf(line, 2048, L"mask=0x%08lx verb=%ls file=%ls parameters=%ls directory=%ls show=%d window=%ls\n",
                                  start->fMask, TextOrEmpty(start->lpVerb), TextOrEmpty(start->lpFile),
                                  TextOrEmpty(start->lpParameters), TextOrEmpty(start->lpDirectory), start->nShow,
                                  start->hwnd != nullptr ? L"given" : L"none");
    if (length < 0) return;
    HANDLE file = CreateFileW(startRecordPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

BOOL WINAPI ShellExecuteExThenStall(SHELLEXECUTEINFOW* start)
{
    if (startRecordPath != nullptr) RecordStart(start);
    const BOOL started = realShellExecuteEx(start);
    if (stallInStart && InterlockedExchange(&startStalled, 1) == 0) Sleep(INFINITE);
    return started;
}

}  // namespace

// The slots of this program's import table through which the crash writer, linked in, calls
// CreateFileW and ShellExecuteExW; pointed at the wrappers above.
extern "C" CreateFileFunction importedCreateFile asm("__imp__CreateFileW@28");
extern "C" ShellExecuteExFunction importedShellExecuteEx asm("__imp__ShellExecuteExW@4");

namespace {

// Points an import slot at a wrapper and keeps the function it held.
template <typename Function>
bool Redirect(Function& slot, Function wrapper, Function& real)
{
    DWORD old = 0;
    if (!VirtualProtect(&slot, sizeof slot, PAGE_READWRITE, &old)) return false;
    real = slot;
    slot = wrapper;
    DWORD ignored = 0;
    return VirtualProtect(&slot, sizeof slot, old, &ignored) != 0;
}

bool WatchStarts()
{
    return realShellExecuteEx != nullptr || Redirect(importedShellExecuteEx, ShellExecuteExThenStall, realShellExecuteEx);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    InstallCrashFilter();
    for (int i = 2; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--box-record" && i + 1 < argc) boxRecordPath = argv[++i];
        else if (option == L"--box-wait" && i + 1 < argc) boxWait = static_cast<DWORD>(_wtoi(argv[++i]));
        else if (option == L"--writer-stalls-on-create") {
            if (!Redirect(importedCreateFile, CreateFileThenStall, realCreateFile)) return 4;
        } else if (option == L"--start-record" && i + 1 < argc) {
            startRecordPath = argv[++i];
            if (!WatchStarts()) return 4;
        } else if (option == L"--writer-stalls-in-start") {
            stallInStart = true;
            if (!WatchStarts()) return 4;
        } else return 3;
    }
    if (boxRecordPath != nullptr) {
        watcherReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE watcher = watcherReady ? CreateThread(nullptr, 0, WatchForMessageBox, nullptr, 0, nullptr) : nullptr;
        if (watcher == nullptr || WaitForSingleObject(watcherReady, 10000) != WAIT_OBJECT_0) return 4;
        CloseHandle(watcher);
    }
    const std::wstring fault = argc >= 2 ? argv[1] : L"";
    if (fault == L"access") AccessViolation();
    if (fault == L"divide") return one / zero;
    if (fault == L"stack") return Recurse(0);
    if (fault == L"abort") abort();
    if (fault == L"terminate") {
        volatile size_t huge = SIZE_MAX;
        return *static_cast<int*>(::operator new(huge));
    }
    if (fault == L"pure_virtual") return Square().Area();
    if (fault == L"invalid_parameter") InvalidParameter();
    if (fault == L"loader_lock") {
        TakeLoaderLock();
        AccessViolation();
    }
    if (fault == L"heap_lock") {
        if (!HeapLock(GetProcessHeap())) return 4;
        AccessViolation();
    }
    if (fault == L"attach_abort") LoadAbortingDll();
    if (fault == L"stack_heap_lock") {
        if (!HeapLock(GetProcessHeap())) return 4;
        return Recurse(0);
    }
    if (fault == L"heap_held_elsewhere") HeapHeldElsewhere();
    if (fault == L"window_procedure") FaultInWindowProcedure();
    if (fault == L"dialog_procedure") FaultInDialogProcedure();
    if (fault == L"message_box_timer") FaultUnderMessageBox();
    return 2;
}
