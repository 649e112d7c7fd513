// Measures a forward picture turn in the real 1920 x 1080 window in two-page mode, from the turn
// to the new spread composed, presented and named in the title, in an archive of 3000 x 4500 JPEG
// scans: with the spread read ahead while the one before was shown, and with what was read ahead
// dropped just before the turn (the turn decodes as it did before the read-ahead), against the
// same turn in an archive of 8 x 8 pictures, interleaved in one run. Also what work thrown away
// costs: a forward turn onto scans right after a backward one, while the worker still decodes the
// spread turned away from, against the same turn decoded at the turn with the worker idle; and
// opening a small book while the worker decodes, against opening it with the worker idle. And the
// same forward turn in an archive of six scans, where the spread after the one turned to must be
// read as well: the worker reads it, so the turn's first paint does not wait for the read.
// Backward turns among the six scans, straight back onto the spread just left and back onto the
// spread the worker read behind, against the forward turn among 8 x 8 pictures. And a jump onto a
// spread of two scans, nothing read ahead, from the jump to the title, against decoding the same
// two pictures one after the other with the platform's decoder in the same run.
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_pictures.h"
#include "bench/bench_window.h"
#include "bench/timing.h"
#include "bench/zip_writer.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/picture/picture_load.h"
#include "viewer/picture/picture_side_decode.h"
#include "viewer/picture/viewer_picture.h"

namespace {

constexpr int kPages = 4, kRounds = 7;
// The archive of the turns back and forth: a first spread of 8 x 8 pictures, so that the turn back
// onto it is quick, and two spreads of scans after it, so that the worker is still busy with the
// third when the reader turns forward again.
constexpr int kLongPages = 6;

std::wstring TempFile(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name;
}

std::string Narrow(const std::wstring& path) { return std::string(path.begin(), path.end()); }

void EndAnimation(HWND window)
{
    for (int tick = 0; tick < 10 && theReader.turn.animating; ++tick) {
        AnimationTick();
        UpdateWindow(window);
    }
    PumpBenchMessages();
}

CViewerPicture* Shown(const std::wstring& path, HWND window)
{
    OpenDocument(path.c_str());
    UpdateWindow(window);
    PumpBenchMessages();
    return dynamic_cast<CViewerPicture*>(theReader.viewer.get());
}

// The time from a spread shown until its read-ahead is ready, of the last TurnMs.
double readyMs = 0;

// The turn from the first spread onto the second, after the reader has looked at the first until
// its read-ahead ended; with drop set, what was read ahead is dropped first.
double TurnMs(CViewerPicture& viewer, HWND window, bool drop)
{
    viewer.GoToPage(0);
    UpdateWindow(window);
    readyMs = TimeMs([&] { viewer.readAhead.WaitUntilIdle(); });
    EndAnimation(window);
    viewer.readAhead.WaitUntilIdle();
    if (drop) viewer.readAhead.Drop();
    const double ms = TimeMs([&] {
        TurnPageBy(1);
        UpdateWindow(window);
    });
    EndAnimation(window);
    return ms;
}

// Back from the second spread at once, while the worker decodes the third, then forward again:
// the forward turn, which finds its spread queued behind the stale one.
double BackThenForwardMs(CViewerPicture& viewer, HWND window)
{
    viewer.GoToPage(0);
    UpdateWindow(window);
    viewer.readAhead.WaitUntilIdle();
    EndAnimation(window);
    TurnPageBy(1);
    UpdateWindow(window);
    TurnPageBy(-1);
    UpdateWindow(window);
    const double ms = TimeMs([&] {
        TurnPageBy(1);
        UpdateWindow(window);
    });
    EndAnimation(window);
    viewer.readAhead.WaitUntilIdle();
    return ms;
}

// Go Page: the jump, then the paint of the window it invalidates.
void JumpTo(int page, HWND window)
{
    GoToPageWithSound(page);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

// A turn back onto the spread at page 2 of the six scans: straight back from the spread after it,
// which leaves it kept, or after a jump to that spread, once the worker has read the one behind.
double BackTurnMs(CViewerPicture& viewer, HWND window, bool straightBack)
{
    JumpTo(0, window);
    viewer.readAhead.WaitUntilIdle();
    EndAnimation(window);
    if (straightBack) {
        JumpTo(2, window);
        viewer.readAhead.WaitUntilIdle();
        EndAnimation(window);
        TurnPageBy(1);
    } else {
        // Nothing held for the jump: the worker reads the spread behind the last one.
        viewer.readAhead.Drop();
        JumpTo(4, window);
    }
    UpdateWindow(window);
    viewer.readAhead.WaitUntilIdle();
    EndAnimation(window);
    const double ms = TimeMs([&] {
        TurnPageBy(-1);
        UpdateWindow(window);
    });
    EndAnimation(window);
    return ms;
}

// A jump from the last spread onto the one at page 2, nothing of it read ahead or kept, from the
// jump to its title written; with side unset, both pictures are decoded on the window's thread.
double JumpMs(CViewerPicture& viewer, HWND window, bool side)
{
    JumpTo(4, window);
    viewer.readAhead.WaitUntilIdle();
    EndAnimation(window);
    viewer.readAhead.Drop();
    theReader.surfaces.sideDecode = side;
    const double ms = TimeMs([&] {
        JumpTo(2, window);
    });
    theReader.surfaces.sideDecode = true;
    EndAnimation(window);
    viewer.readAhead.WaitUntilIdle();
    return ms;
}

// The platform's decoding of the pictures at pages 2 and 3, one after the other, their bytes read.
double DecodeBothMs(CViewerPicture& viewer, HWND window)
{
    CMem bytes[2];
    for (int k = 0; k < 2; ++k) LoadPictureBytes(viewer, 2 + k, bytes[k]);
    return TimeMs([&] {
        for (int k = 0; k < 2; ++k) {
            CDIB picture;
            DecodePicture(bytes[k], viewer.Entry(2 + k).type, window, picture, theReader.surfaces.backBuffer.dc);
        }
    });
}

// From opening the book to its first spread painted and named, right after the scans were shown
// (their worker decodes the second spread) or once their worker is idle.
double OpenBookMs(const std::wstring& scans, const std::wstring& book, HWND window, bool idle)
{
    CViewerPicture* viewer = Shown(scans, window);
    if (!viewer) return -1;
    if (idle) viewer->readAhead.WaitUntilIdle();
    return TimeMs([&] {
        OpenDocument(book.c_str());
        UpdateWindow(window);
    });
}

}  // namespace

int main()
{
    HWND window = StartBenchWindow(1920, 1080);
    if (!window) return 1;
    theReader.twoPage = 1;

    const std::wstring scansPath = TempFile(L"quillet-bench-scans.zip"), tinyPath = TempFile(L"quillet-bench-tiny.zip");
    const std::wstring longPath = TempFile(L"quillet-bench-scans-long.zip");
    const std::wstring sixPath = TempFile(L"quillet-bench-scans-six.zip");
    {
        ZipWriter scans, tiny, longer, six;
        const std::wstring jpeg = TempFile(L"quillet-bench-scan.jpg");
        for (int i = 0; i < kLongPages; ++i) {
            if (!WriteScanJpeg(jpeg, i)) return 1;
            const std::string name = "scan" + std::to_string(i) + ".jpg";
            const std::vector<unsigned char> bytes = ReadFileBytes(jpeg);
            six.Add(name, bytes, true);
            if (i < 2) longer.Add("a" + std::to_string(i) + ".bmp", TinyBitmap(), true);
            else longer.Add(name, bytes, true);
            if (i >= kPages) continue;
            scans.Add(name, bytes, true);
            tiny.Add("tiny" + std::to_string(i) + ".bmp", TinyBitmap(), true);
        }
        DeleteFileW(jpeg.c_str());
        if (!scans.Save(Narrow(scansPath).c_str()) || !tiny.Save(Narrow(tinyPath).c_str()) ||
            !longer.Save(Narrow(longPath).c_str()) || !six.Save(Narrow(sixPath).c_str()))
            return 1;
    }

    const std::wstring bookPath = TempFile(L"quillet-bench-small-book.txt");
    {
        std::wstring text;
        for (int line = 0; line < 200; ++line) text += L"A short line of a small book, number " + std::to_wstring(line) + L".\r\n";
        if (!WriteUtf16File(bookPath, text)) return 1;
    }

    std::vector<double> ahead, decoded, tinyTimes, ratios, beforeRatios, ready;
    std::vector<double> backForward, backForwardRatios, openBusy, openIdle, openRatios, sixTimes, sixRatios;
    std::vector<double> backStraight, backStraightRatios, backBehind, backBehindRatios;
    std::vector<double> jumps, jumpsAlone, decodes, jumpRatios, jumpAloneRatios;
    int taken = 0;
    for (int round = 0; round < kRounds + 1; ++round) {
        CViewerPicture* scans = Shown(scansPath, window);
        if (!scans || scans->PageCount() != kPages) return 1;
        const double withReadAhead = TurnMs(*scans, window, false);
        const double readyAfter = readyMs;
        taken += scans->readAhead.taken;
        const double withoutReadAhead = TurnMs(*scans, window, true);
        CViewerPicture* tiny = Shown(tinyPath, window);
        if (!tiny || tiny->PageCount() != kPages) return 1;
        const double tinyMs = TurnMs(*tiny, window, false);
        CViewerPicture* six = Shown(sixPath, window);
        if (!six || six->PageCount() != kLongPages) return 1;
        const double sixMs = TurnMs(*six, window, false);
        taken += six->readAhead.taken;
        const double straightBack = BackTurnMs(*six, window, true);
        const double backBehindMs = BackTurnMs(*six, window, false);
        const double jump = JumpMs(*six, window, true), jumpAlone = JumpMs(*six, window, false);
        const double decodeBoth = DecodeBothMs(*six, window);
        CViewerPicture* longer = Shown(longPath, window);
        if (!longer || longer->PageCount() != kLongPages) return 1;
        const double backThenForward = BackThenForwardMs(*longer, window);
        const double openWhileBusy = OpenBookMs(longPath, bookPath, window, false);
        const double openWhileIdle = OpenBookMs(longPath, bookPath, window, true);
        if (openWhileBusy < 0 || openWhileIdle < 0) return 1;
        if (round == 0) continue;  // the first round warms the caches
        backForward.push_back(backThenForward);
        backForwardRatios.push_back(backThenForward / withoutReadAhead);
        openBusy.push_back(openWhileBusy);
        openIdle.push_back(openWhileIdle);
        openRatios.push_back(openWhileBusy / openWhileIdle);
        backStraight.push_back(straightBack);
        backStraightRatios.push_back(straightBack / tinyMs);
        backBehind.push_back(backBehindMs);
        backBehindRatios.push_back(backBehindMs / tinyMs);
        jumps.push_back(jump);
        jumpsAlone.push_back(jumpAlone);
        decodes.push_back(decodeBoth);
        jumpRatios.push_back(jump / decodeBoth);
        jumpAloneRatios.push_back(jumpAlone / decodeBoth);
        sixTimes.push_back(sixMs);
        sixRatios.push_back(sixMs / tinyMs);
        ahead.push_back(withReadAhead);
        ready.push_back(readyAfter);
        decoded.push_back(withoutReadAhead);
        tinyTimes.push_back(tinyMs);
        ratios.push_back(withReadAhead / tinyMs);
        beforeRatios.push_back(withoutReadAhead / tinyMs);
    }
    DeleteFileW(scansPath.c_str());
    DeleteFileW(tinyPath.c_str());
    DeleteFileW(bookPath.c_str());
    DeleteFileW(longPath.c_str());
    DeleteFileW(sixPath.c_str());
    if (taken != 2 * (kRounds + 1)) {
        std::printf("the turns took %d spreads read ahead, not %d\n", taken, 2 * (kRounds + 1));
        return 1;
    }
    std::printf("| forward turn, two-page, 1920 x 1080, from the turn to the spread shown | ms | against 8 x 8 pictures |\n"
                "|---|---|---|\n");
    std::printf("| 8 x 8 pictures, read ahead | %.1f | |\n", Median(tinyTimes));
    std::printf("| 3000 x 4500 JPEGs, read ahead | %.1f | %.2fx (%.2f-%.2fx over %zu interleaved rounds; goal <= 1.3x) |\n",
                Median(ahead), Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), ratios.size());
    std::printf("| 3000 x 4500 JPEGs, read ahead, the spread after it to be read (six scans) | %.1f | %.2fx (%.2f-%.2fx) |\n",
                Median(sixTimes), Median(sixRatios), *std::min_element(sixRatios.begin(), sixRatios.end()),
                *std::max_element(sixRatios.begin(), sixRatios.end()));
    std::printf("| 3000 x 4500 JPEGs, decoded at the turn (as before the read-ahead) | %.1f | %.2fx |\n", Median(decoded),
                Median(beforeRatios));
    std::printf("| 3000 x 4500 JPEGs: from the spread before shown to the next one read ahead (the worker) | %.1f | |\n",
                Median(ready));
    std::printf("\n| work thrown away, 3000 x 4500 JPEGs | ms | against |\n|---|---|---|\n");
    std::printf("| forward turn right after a backward one, the worker still on the spread turned away from | %.1f | "
                "%.2fx the forward turn decoded at the turn (%.2f-%.2fx) |\n",
                Median(backForward), Median(backForwardRatios), *std::min_element(backForwardRatios.begin(), backForwardRatios.end()),
                *std::max_element(backForwardRatios.begin(), backForwardRatios.end()));
    std::printf("| opening a small book while the worker decodes | %.1f | %.2fx opening it with the worker idle, %.1f ms "
                "(%.2f-%.2fx; goal <= 1.5x) |\n",
                Median(openBusy), Median(openRatios), Median(openIdle), *std::min_element(openRatios.begin(), openRatios.end()),
                *std::max_element(openRatios.begin(), openRatios.end()));
    const auto range = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    std::printf("\n| backward turn, 3000 x 4500 JPEGs, from the turn to the spread shown | ms | against the forward turn among 8 x 8 pictures |\n"
                "|---|---|---|\n");
    std::printf("| straight back onto the spread just left | %.1f | %.2fx (%.2f-%.2fx; goal <= 1.3x) |\n", Median(backStraight),
                Median(backStraightRatios), range(backStraightRatios).first, range(backStraightRatios).second);
    std::printf("| back onto the spread read behind | %.1f | %.2fx (%.2f-%.2fx; goal <= 1.3x) |\n", Median(backBehind),
                Median(backBehindRatios), range(backBehindRatios).first, range(backBehindRatios).second);
    std::printf("\n| jump onto a spread of two 3000 x 4500 JPEGs, to the title | ms | against decoding the two one after the other, %.1f ms |\n"
                "|---|---|---|\n", Median(decodes));
    std::printf("| the second picture on a thread of its own | %.1f | %.2fx (%.2f-%.2fx; goal <= 0.6x) |\n", Median(jumps),
                Median(jumpRatios), range(jumpRatios).first, range(jumpRatios).second);
    std::printf("| both on the window's thread | %.1f | %.2fx (%.2f-%.2fx) |\n", Median(jumpsAlone), Median(jumpAloneRatios),
                range(jumpAloneRatios).first, range(jumpAloneRatios).second);
    DestroyWindow(window);
    return 0;
}
