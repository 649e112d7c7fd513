// Measures a text book in the real window at 1920x1080, everything through the window's own
// WM_PAINT at the pace of the animation timer, in interleaved rounds so that each ratio compares
// work done within the same minute:
// - every animation frame of a turn (progress 0.1 to 0.9, and the closing 1.0), forward and
//   backward, in two-page and single-page mode, against a memcpy of the back buffer;
// - the page turn: the turn with its snapshots and sound, and the paint that composes and
//   presents the new spread;
// - opening the book, cold (a fresh process whose width cache is empty) and warm.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/context_menu.h"
#include "bench/bench_files.h"
#include "bench/bench_window.h"
#include "bench/book.h"
#include "bench/timing.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "viewer/spread.h"
#include "viewer/text/viewer_text.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kRounds = 9;
constexpr int kTicks = 10;  // progress 0.1 ... 0.9, then 1.0

// Keeps the pace of the animation timer: the thread goes idle, which is when Wine shows the
// window's new pixels on the X server (timed), and the next step starts 20 ms after the last
// one did, with the caches as the X server and the idle time leave them.
class Pace {
public:
    Pace() { QueryPerformanceFrequency(&frequency_); Restart(); }
    void Restart() { QueryPerformanceCounter(&start_); }
    double IdleUntilNextTick()
    {
        const double flush = TimeMs(PumpBenchMessages);
        for (;;) {
            LARGE_INTEGER now;
            QueryPerformanceCounter(&now);
            const double elapsed = 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / frequency_.QuadPart;
            if (elapsed >= kAnimationPeriodMs) break;
            Sleep(static_cast<DWORD>(kAnimationPeriodMs - elapsed) + 1);
        }
        PumpBenchMessages();
        Restart();
        return flush;
    }

private:
    LARGE_INTEGER frequency_, start_;
};

// Paints what is invalid now, through the window procedure, as the message loop would.
void PaintNow(HWND window) { UpdateWindow(window); }

void PaintWhole(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

double OpenMs(HWND window, const std::wstring& path)
{
    return TimeMs([&] {
        OpenDocument(path.c_str());
        PaintNow(window);
    });
}

// The child: one cold open of the book in this fresh process, then warm ones; appends
// "cold warm" in milliseconds to the result file.
int ColdOpen(const std::wstring& book, const std::wstring& results)
{
    HWND window = StartBenchWindow(kWidth, kHeight);
    if (!window) return 1;
    const double cold = OpenMs(window, book);
    std::vector<double> warm;
    for (int i = 0; i < 5; ++i) warm.push_back(OpenMs(window, book));
    FILE* out = _wfopen(results.c_str(), L"a");
    if (!out) return 1;
    std::fprintf(out, "%f %f\n", cold, Median(warm));
    std::fclose(out);
    return 0;
}

struct ColdFigures {
    double cold = 0, warm = 0, ratio = 0;
    int runs = 0;
};

ColdFigures MeasureColdOpens(const std::wstring& book)
{
    const std::wstring results = BenchTempPath(L"quillet-bench-cold.txt");
    DeleteFileW(results.c_str());
    for (int run = 0; run < 3; ++run)
        if (RunThisProgramWith(L"cold-open \"" + book + L"\" \"" + results + L"\"") != 0) return {};
    std::vector<double> colds, warms, ratios;
    if (FILE* in = _wfopen(results.c_str(), L"r")) {
        double cold, warm;
        while (std::fscanf(in, "%lf %lf", &cold, &warm) == 2) {
            colds.push_back(cold);
            warms.push_back(warm);
            ratios.push_back(cold / warm);
        }
        std::fclose(in);
    }
    DeleteFileW(results.c_str());
    return {Median(colds), Median(warms), Median(ratios), static_cast<int>(colds.size())};
}

// The figures of one mode over all rounds: [round][direction][tick].
struct ModeFigures {
    std::vector<double> turnMs[2];
    std::vector<double> frameMs[2][kTicks];
    std::vector<double> frameRatio[2][kTicks];
    std::vector<double> turnRatio;
};

// One round of a mode: a turn each way and all its frames, each at the timer's pace.
void RunTurns(HWND window, ModeFigures& figures, double memcpyMs, std::vector<double>& flushMs, Pace& pace)
{
    for (int direction = 0; direction < 2; ++direction) {
        flushMs.push_back(pace.IdleUntilNextTick());
        const double turn = TimeMs([&] {
            TurnPageBy(direction == 0 ? 1 : -1);
            PaintNow(window);
        });
        figures.turnMs[direction].push_back(turn);
        figures.turnRatio.push_back(turn / memcpyMs);
        for (int tick = 0; tick < kTicks; ++tick) {
            flushMs.push_back(pace.IdleUntilNextTick());
            const double frame = TimeMs([&] {
                AnimationTick();
                PaintNow(window);
            });
            figures.frameMs[direction][tick].push_back(frame);
            figures.frameRatio[direction][tick].push_back(frame / memcpyMs);
        }
    }
}

void PrintMode(const char* mode, const ModeFigures& f)
{
    double sumMs = 0, worstMs = 0, sumRatio = 0, worstRatio = 0;
    int frames = 0;
    for (int direction = 0; direction < 2; ++direction) {
        std::printf("| %s, %s: frames 0.1 .. 0.9 and 1.0, ms |", mode, direction == 0 ? "forward" : "backward");
        for (int tick = 0; tick < kTicks; ++tick) {
            const double ms = Median(f.frameMs[direction][tick]);
            std::printf(" %.2f", ms);
            if (tick == kTicks - 1) continue;  // 1.0 ends the turn; it is not one of the animation's frames
            const double ratio = Median(f.frameRatio[direction][tick]);
            sumMs += ms;
            sumRatio += ratio;
            worstMs = std::max(worstMs, ms);
            worstRatio = std::max(worstRatio, ratio);
            ++frames;
        }
        std::printf(" | | |\n");
    }
    const double turnMs = Median(f.turnMs[0]);
    std::printf("| %s: one page turn forward (turn, snapshots, sound, compose, present) | %.2f | %.1fx | <= 8x |\n", mode,
                turnMs, Median(f.turnRatio));
    std::printf("| %s: one page turn backward | %.2f | | |\n", mode, Median(f.turnMs[1]));
    std::printf("| %s: animation frame, mean over 0.1 .. 0.9 both ways | %.2f | %.2fx | <= 2x |\n", mode,
                sumMs / frames, sumRatio / frames);
    std::printf("| %s: animation frame, worst | %.2f | %.2fx | <= 3x |\n", mode, worstMs, worstRatio);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wstring(argv[1]) == L"cold-open") return ColdOpen(argv[2], argv[3]);

    const std::wstring path = BenchTempPath(L"quillet-bench-book.txt");
    const std::wstring book = GeneratedBook();
    if (!WriteUtf16File(path, book)) return 1;
    const ColdFigures opens = MeasureColdOpens(path);

    HWND window = StartBenchWindow(kWidth, kHeight);
    if (!window || opens.runs == 0) {
        DeleteFileW(path.c_str());
        return 1;
    }
    OpenDocument(path.c_str());
    PaintNow(window);
    PumpBenchMessages();
    theReader.currentPage = 10;
    PaintWhole(window);

    std::vector<unsigned char> copy(static_cast<size_t>(theReader.surfaces.backBuffer.stride) * theReader.surfaces.backBuffer.height);
    ModeFigures twoPage, singlePage;
    std::vector<double> memcpyMs, flushMs, soundMs, snapshotMs, composeMs, presentMs;
    std::vector<double> toSnapshotMs, fromSnapshotMs, toWindowMs;
    const int half = kWidth / 2;
    CDIB wide, narrow;
    wide.Create(window, half, kHeight, 32);
    narrow.Create(window, half, kHeight, 16);
    HDC windowDc = GetDC(window);
    Pace pace;
    for (int round = 0; round < kRounds + 1; ++round) {
        // The baseline at the same pace as the frames, so that both meet the caches alike.
        std::vector<double> copies;
        for (int i = 0; i < 5; ++i) {
            pace.IdleUntilNextTick();
            copies.push_back(TimeMs([&] { std::memcpy(copy.data(), theReader.surfaces.backBuffer.bits, copy.size()); }));
        }
        const double memcpy = Median(copies);
        ModeFigures scratch;
        std::vector<double> scratchFlush;
        // The first round only warms up: surfaces, caches, the platform's learned rules.
        const bool counted = round > 0;
        if (counted) memcpyMs.push_back(memcpy);
        RunTurns(window, counted ? twoPage : scratch, memcpy, counted ? flushMs : scratchFlush, pace);
        RunMenuCommand(kCmdTwoPage);
        PaintNow(window);
        RunTurns(window, counted ? singlePage : scratch, memcpy, counted ? flushMs : scratchFlush, pace);
        RunMenuCommand(kCmdTwoPage);
        PaintNow(window);
        PumpBenchMessages();
        if (!counted) continue;

        // The parts of a turn, and what the platform's own calls cost for the same pixels, each at
        // the timer's pace. The sound comes last: its thread keeps running for a while.
        pace.IdleUntilNextTick();
        snapshotMs.push_back(TimeMs([&] { KeepTurnSnapshots(theReader.surfaces, theReader.turn, window); }));
        pace.IdleUntilNextTick();
        composeMs.push_back(TimeMs([&] {
            theReader.turn.needsRender = 1;
            PaintWhole(window);
        }));
        pace.IdleUntilNextTick();
        presentMs.push_back(TimeMs([&] { PaintWhole(window); }));
        pace.IdleUntilNextTick();
        toSnapshotMs.push_back(TimeMs([&] { BitBlt(narrow.dc, 0, 0, half, kHeight, wide.dc, 0, 0, SRCCOPY); }));
        pace.IdleUntilNextTick();
        fromSnapshotMs.push_back(TimeMs([&] {
            StretchBlt(theReader.surfaces.backBuffer.dc, 0, 0, half, kHeight, narrow.dc, 0, 0, half, kHeight, SRCCOPY);
        }));
        pace.IdleUntilNextTick();
        toWindowMs.push_back(TimeMs([&] {
            StretchBlt(windowDc, 0, 0, kWidth, kHeight, theReader.surfaces.backBuffer.dc, 0, 0, kWidth, kHeight, SRCCOPY);
        }));
        pace.IdleUntilNextTick();
        soundMs.push_back(TimeMs(StartTurnEffect));
        theReader.turn.progress = 1.0f;
        theReader.turn.animating = false;
        PaintWhole(window);
        PumpBenchMessages();
    }
    ReleaseDC(window, windowDc);
    DeleteFileW(path.c_str());

    const double memcpy = Median(memcpyMs);
    std::printf("| case at %dx%d, medians of %d interleaved rounds | ms | ratio | goal |\n|---|---|---|---|\n", kWidth, kHeight,
                kRounds);
    std::printf("| memcpy of the back buffer (%.1f MB) at the timer's pace, the baseline of every ratio | %.3f | 1x | |\n",
                copy.size() / 1048576.0, memcpy);
    PrintMode("two-page", twoPage);
    PrintMode("single-page", singlePage);
    std::printf("| of a turn: the turn sound starting | %.2f | | |\n", Median(soundMs));
    std::printf("| of a turn: the two snapshots | %.2f | | |\n", Median(snapshotMs));
    std::printf("| of a turn: composing a spread and presenting it whole | %.2f | | |\n", Median(composeMs));
    std::printf("| presenting a spread whole, nothing composed | %.2f | | |\n", Median(presentMs));
    std::printf("| platform: Wine showing a frame on the X server when the thread goes idle (not in the frames) | %.2f | | |\n",
                Median(flushMs));
    std::printf("| platform: a half into a 16-bit snapshot (BitBlt) | %.2f | | |\n", Median(toSnapshotMs));
    std::printf("| platform: a 16-bit snapshot into the back buffer (StretchBlt) | %.2f | | |\n", Median(fromSnapshotMs));
    std::printf("| platform: the back buffer onto the window (StretchBlt) | %.2f | | |\n", Median(toWindowMs));
    std::printf("| open the %.1f MB book (%d distinct syllables) to its first spread, warm | %.1f | | <= 100 ms |\n",
                book.size() * 2 / 1048576.0, DistinctSyllables(book), opens.warm);
    std::printf("| the same, cold: a fresh process, empty width cache (median of %d) | %.1f | %.2fx warm | <= 1.3x |\n",
                opens.runs, opens.cold, opens.ratio);
    return 0;
}
