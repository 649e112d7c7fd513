// Measures the cold start of the program against its baseline (startup_baseline.exe: the same
// DLL loads, GDI+ started, a window of the same class shown, no reader), in interleaved rounds.
// Each start is a fresh process, timed from just before CreateProcessW:
// - window up: a visible top-level window of that process exists;
// - ready: WaitForInputIdle returns after the window is up, that is the process has finished its
//   start-up and its first paint and waits in its message loop with nothing to handle.
//   Wine sets a process's idle event only when its thread asks for a message and finds none:
//   no paint, no posted or sent message, no timer due. The animation timer's ticks then cost
//   next to nothing, so from here the CPU is quiet.
// The window is then closed.
// It also times the skin's copy in this process, the one read with its check against GetPixel,
// against the copy with GetPixel alone, in interleaved rounds.
// Usage: startup_bench [program.exe ...]   (default: quillet.exe in the folder above this one);
// every program named is timed in the same rounds against the same baseline.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "res/resource.h"
#include "surface/bitmap_copy.h"
#include "surface/dib.h"
#include "platform/owners.h"

namespace {

constexpr int kRounds = 15;
constexpr DWORD kTimeoutMs = 20000;

struct Start {
    double windowMs = 0, readyMs = 0;
    bool ok = false;
};

double NowMs()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

HWND VisibleWindowOf(DWORD processId)
{
    WindowSearch search{processId, nullptr};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Asks the window to close and waits for the process to end; ends it only if it does not.
void Close(const PROCESS_INFORMATION& process, HWND window)
{
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, kTimeoutMs) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kTimeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

Start TimeOneStart(const std::wstring& program)
{
    Start start;
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double begin = NowMs();
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return start;
    HWND window = nullptr;
    while (!(window = VisibleWindowOf(process.dwProcessId))) {
        if (NowMs() - begin > kTimeoutMs || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            Close(process, nullptr);
            return start;
        }
        Sleep(1);
    }
    start.windowMs = NowMs() - begin;
    const DWORD idle = WaitForInputIdle(process.hProcess, kTimeoutMs);
    start.readyMs = NowMs() - begin;
    start.ok = idle == 0;
    Close(process, window);
    return start;
}

// Prints the medians of the two copies of the skin, each of a freshly loaded bitmap.
void MeasureSkinCopies()
{
    CDIB skin;
    if (!skin.Create(nullptr, 500, 680, 32)) return;
    std::vector<double> fast, slow;
    BitmapCopyWay way = BitmapCopyWay::Pixels;
    for (int round = 0; round < kRounds; ++round) {
        const GdiObject<HBITMAP> first(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PAGE_SKIN)));
        fast.push_back(TimeMs([&] { way = CopyBitmapIntoSurface(first.Get(), skin); }));
        const GdiObject<HBITMAP> second(LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PAGE_SKIN)));
        slow.push_back(TimeMs([&] { CopyBitmapPixelByPixel(second.Get(), skin); }));
    }
    std::printf("\n| the skin's copy, 500x680, median of %d rounds | ms |\n|---|---|\n", kRounds);
    std::printf("| one read of the bits and its check against GetPixel (%s) | %.2f |\n",
                way == BitmapCopyWay::Bits ? "the read held" : "the read differed: GetPixel made it", Median(fast));
    std::printf("| GetPixel, pixel by pixel | %.1f |\n", Median(slow));
}

std::wstring FolderOfThisProgram()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring here = FolderOfThisProgram();
    std::vector<std::wstring> programs{here + L"startup_baseline.exe"};
    for (int i = 1; i < argc; ++i) programs.push_back(argv[i]);
    if (argc == 1) programs.push_back(here + L"..\\quillet.exe");
    const size_t count = programs.size();

    // [program][round]; the ratios are taken within each round against the baseline.
    std::vector<std::vector<Start>> starts(count);
    std::vector<std::vector<double>> ratios(count);
    for (int round = -1; round < kRounds; ++round) {  // round -1 fills the file cache, untimed
        std::vector<Start> inRound(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t p = (k + static_cast<size_t>(round + 1)) % count;
            inRound[p] = TimeOneStart(programs[p]);
            if (!inRound[p].ok) {
                std::fprintf(stderr, "%ls did not start and settle\n", programs[p].c_str());
                return 1;
            }
        }
        if (round < 0) continue;
        for (size_t p = 0; p < count; ++p) {
            starts[p].push_back(inRound[p]);
            ratios[p].push_back(inRound[p].readyMs / inRound[0].readyMs);
        }
    }

    std::printf("| cold start, %d interleaved rounds | window up ms, median | ready ms, median (range) | "
                "ready against the baseline, median of the rounds' ratios | goal |\n|---|---|---|---|---|\n",
                kRounds);
    for (size_t p = 0; p < count; ++p) {
        std::vector<double> window, ready;
        for (const Start& s : starts[p]) {
            window.push_back(s.windowMs);
            ready.push_back(s.readyMs);
        }
        std::printf("| %ls | %.0f | %.0f (%.0f-%.0f) | ", NameOf(programs[p]).c_str(), Median(window), Median(ready),
                    *std::min_element(ready.begin(), ready.end()), *std::max_element(ready.begin(), ready.end()));
        if (p == 0) std::printf("1 | |\n");
        else std::printf("%.2fx | <= 1.2x |\n", Median(ratios[p]));
    }
    MeasureSkinCopies();
    return 0;
}
