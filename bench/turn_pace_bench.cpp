// Measures the pace of a page turn's fold in the real window, driven by the real 20 ms animation
// timer and the message loop, as a reader sees it: the intervals between the timer's ticks of one
// turn and between the paints they cause, and the whole fold from the turn to its last frame,
// with the system's timers held at 1 ms during the turn as the reader does, and without. Windows
// rounds a 20 ms timer up to its tick (15.6 ms by default) unless the resolution is raised;
// Wine fires timers at exact intervals either way.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_window.h"
#include "bench/book.h"
#include "bench/timing.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kTurnsPerMode = 24;
constexpr int kTicks = 10;
constexpr double kFoldMs = kTicks * kAnimationPeriodMs;

LARGE_INTEGER frequency;

double NowMs()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The times of one turn: its animation ticks and the paints that follow them.
struct TurnTimes {
    double start = 0;
    std::vector<double> ticks, paints;
    bool heldFast = false;
};

TurnTimes* recording = nullptr;
WNDPROC benchProc = nullptr;

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool turnTick = recording && message == WM_TIMER && wParam == kAnimationTimerId && theReader.turn.animating;
    if (turnTick) {
        recording->ticks.push_back(NowMs());
        if (recording->ticks.size() == kTicks / 2) recording->heldFast = theReader.turnTimer.Raised();
    }
    const LRESULT result = CallWindowProcW(benchProc, window, message, wParam, lParam);
    if (recording && message == WM_PAINT) recording->paints.push_back(NowMs());
    return result;
}

// Runs the message loop for at least ms.
void RunLoopFor(double ms)
{
    const double end = NowMs() + ms;
    for (double now = NowMs(); now < end; now = NowMs()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now) + 1, QS_ALLINPUT);
        PumpBenchMessages();
    }
}

// One turn through the message loop, from TurnPageBy to the paint that follows its last tick;
// empty when it did not end within two seconds.
TurnTimes TimeOneTurn(HWND window, int delta)
{
    TurnTimes times;
    recording = &times;
    times.start = NowMs();
    TurnPageBy(delta);
    const double limit = times.start + 2000;
    MSG message;
    while (NowMs() < limit) {
        const bool done = times.ticks.size() == kTicks && !times.paints.empty() && times.paints.back() > times.ticks.back();
        if (done) break;
        if (!GetMessageW(&message, nullptr, 0, 0)) break;
        DispatchMessageW(&message);
    }
    recording = nullptr;
    if (times.ticks.size() != kTicks) return {};
    return times;
}

struct ModeFigures {
    std::vector<double> tickIntervals, paintIntervals, folds, firstTicks;
    int heldFast = 0, turns = 0;
};

void Add(ModeFigures& f, const TurnTimes& t)
{
    if (t.ticks.empty()) return;
    ++f.turns;
    f.heldFast += t.heldFast;
    f.firstTicks.push_back(t.ticks.front() - t.start);
    for (size_t i = 1; i < t.ticks.size(); ++i) f.tickIntervals.push_back(t.ticks[i] - t.ticks[i - 1]);
    // The paints after the turn's first tick: one a tick, unless the system merged two.
    std::vector<double> paints;
    for (double paint : t.paints)
        if (paint > t.ticks.front()) paints.push_back(paint);
    for (size_t i = 1; i < paints.size(); ++i) f.paintIntervals.push_back(paints[i] - paints[i - 1]);
    f.folds.push_back(t.paints.back() - t.start);
}

double Max(const std::vector<double>& values) { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }

void PrintMode(const char* mode, const ModeFigures& f)
{
    std::printf("| %s: interval between the timer's ticks of a turn, median / max (%zu intervals of %d turns) | %.2f / %.2f | %u ms |\n",
                mode, f.tickIntervals.size(), f.turns, Median(f.tickIntervals), Max(f.tickIntervals), kAnimationPeriodMs);
    std::printf("| %s: interval between the paints of a turn, median / max | %.2f / %.2f | %u ms |\n", mode,
                Median(f.paintIntervals), Max(f.paintIntervals), kAnimationPeriodMs);
    std::printf("| %s: the turn to its first tick, median / max | %.2f / %.2f | <= %u ms |\n", mode, Median(f.firstTicks),
                Max(f.firstTicks), kAnimationPeriodMs);
    std::printf("| %s: the whole fold, the turn to its last frame painted, median / max | %.1f / %.1f | %.0f ms |\n", mode,
                Median(f.folds), Max(f.folds), kFoldMs);
    std::printf("| %s: turns that held the timers at 1 ms | %d of %d | |\n", mode, f.heldFast, f.turns);
}

}  // namespace

int wmain()
{
    QueryPerformanceFrequency(&frequency);
    const std::wstring path = BenchTempPath(L"quillet-bench-pace.txt");
    if (!WriteUtf16File(path, GeneratedBook())) return 1;
    HWND window = StartBenchWindow(kWidth, kHeight);
    if (!window) {
        DeleteFileW(path.c_str());
        return 1;
    }
    OpenDocument(path.c_str());
    UpdateWindow(window);
    theReader.currentPage = 10;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    benchProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingWindowProc)));
    // The reader's own timer, as the start-up sets it, drives the turns here.
    if (!SetTimer(window, kAnimationTimerId, kAnimationPeriodMs, nullptr)) return 1;
    RunLoopFor(200);

    const auto begin = systemDlls.timeBeginPeriod;
    ModeFigures held, unheld;
    // The modes take turns, so that both meet the machine alike; the first pair only warms up.
    for (int turn = -1; turn < kTurnsPerMode; ++turn) {
        for (int mode = 0; mode < 2; ++mode) {
            systemDlls.timeBeginPeriod = mode == 0 ? begin : nullptr;
            const TurnTimes times = TimeOneTurn(window, (turn & 1) ? -1 : +1);
            if (turn >= 0) Add(mode == 0 ? held : unheld, times);
            RunLoopFor(60);
        }
    }
    systemDlls.timeBeginPeriod = begin;
    KillTimer(window, kAnimationTimerId);
    DeleteFileW(path.c_str());
    if (held.turns == 0 || unheld.turns == 0) return 1;

    std::printf("| a text page turn at %dx%d, two-page mode, through the message loop | ms | target |\n|---|---|---|\n",
                kWidth, kHeight);
    PrintMode("timers held at 1 ms during the turn", held);
    PrintMode("timers left at the system's resolution", unheld);
    return 0;
}
