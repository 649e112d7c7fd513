// Measures the picture render step for a spread of two 3000 x 4500 JPEGs in a 1920 x 1080 window
// against the platform's decoding of the same two pictures alone (OleLoadPicture and Render into
// a surface made beforehand).
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_pictures.h"
#include "bench/timing.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "reader/startup.h"
#include "platform/system_dlls.h"
#include "surface/scale_bilinear.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/picture/picture_fit.h"
#include "viewer/picture/viewer_picture.h"

namespace {

// Every full-size surface below takes these dimensions, so they have to stay equal to the size
// WriteScanJpeg writes.
constexpr int kPictureWidth = kScanWidth, kPictureHeight = kScanHeight;
constexpr int kClientWidth = 1920, kClientHeight = 1080;

// The platform's work for one picture: the loader reads a stream over bytes already in global
// memory and renders into a surface that already exists.
void PlatformDecode(HGLOBAL block, DWORD count, CDIB& target)
{
    // A new stream is made on each call, so reading starts at the first byte of the block again in
    // every round.
    IStream* stream = nullptr;
    // FALSE leaves the block alive when the stream is released; the same two blocks serve all
    // rounds and main frees them at the end.
    if (FAILED(CreateStreamOnHGlobal(block, FALSE, &stream))) return;
    IPicture* picture = nullptr;
    // The exact byte count is passed because a global block may be larger than the size asked for.
    if (SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(count), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)))) {
        RenderOlePicture(picture, target.dc, target.width, target.height);
        picture->Release();
    }
    stream->Release();
}

// The block is moveable because CreateStreamOnHGlobal requires that. The caller owns it and
// releases it with GlobalFree; null means the allocation failed.
HGLOBAL GlobalCopy(const std::vector<BYTE>& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return nullptr;
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

}  // namespace

int main()
{
    // GDI+ has to be running before WriteScanJpeg, which saves through its JPEG encoder.
    LoadSystemDlls();
    StartGdiplus();
    // The window is never shown: drawing goes to a memory surface. A popup without a frame has a
    // client area of exactly the size given.
    HWND window = CreateWindowExW(0, L"STATIC", L"picture bench", WS_POPUP, 0, 0, kClientWidth, kClientHeight, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // A folder of its own keeps other pictures out of the document; the page count check further
    // down stops the run if any are there.
    const std::wstring folder = std::wstring(temp) + L"quillet-picture-bench\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring names[2] = {L"page1.jpg", L"page2.jpg"};
    for (int i = 0; i < 2; ++i) {
        if (!WriteScanJpeg(folder + names[i], i)) {
            std::fprintf(stderr, "cannot write the JPEG pictures\n");
            return 1;
        }
    }

    // ReaderStartUp is not called here, so main sets up the shared reader state itself: window,
    // two-page mode and, below, the back buffer.
    theReader.window = window;
    theReader.twoPage = true;
    std::optional<OpenedDocument> document = ReadDocument((folder + names[0]).c_str());
    if (!document) {
        std::fprintf(stderr, "the bench folder does not open\n");
        return 1;
    }
    // The viewer takes over the document's contents, so document must not be read after this line.
    CViewerPicture viewer(theReader.host, std::move(*document));
    if (viewer.PageCount() != 2) {
        std::fprintf(stderr, "the bench folder holds %d pictures, not 2\n", viewer.PageCount());
        return 1;
    }
    const RECT client{0, 0, kClientWidth, kClientHeight};
    theReader.surfaces.backBuffer.Create(window, kClientWidth, kClientHeight, 32);
    CDIB screen;
    screen.Create(window, kClientWidth, kClientHeight, 32);

    // The flag is set before each Draw, so that every timed call asks for the spread to be
    // rendered again.
    auto render = [&] {
        theReader.turn.needsRender = 1;
        viewer.Draw(client, screen.dc);
    };
    // The files are read ahead of the timing, so the platform's figure holds no file reading,
    // while the render step's does.
    std::vector<unsigned char> bytes[2] = {ReadFileBytes(folder + names[0]), ReadFileBytes(folder + names[1])};
    HGLOBAL blocks[2] = {GlobalCopy(bytes[0]), GlobalCopy(bytes[1])};
    // One surface is reused for both pictures, so after decode it holds the second; the scaling
    // measurement later reads it as its source.
    CDIB decoded;
    decoded.Create(window, kPictureWidth, kPictureHeight, 32);
    auto decode = [&] {
        for (int i = 0; i < 2; ++i) PlatformDecode(blocks[i], static_cast<DWORD>(bytes[i].size()), decoded);
    };
    // Each picture gets a surface of its own, so the first touch of its memory is part of decoding.
    auto freshDecode = [&] {
        for (int i = 0; i < 2; ++i) {
            CDIB fresh;
            fresh.Create(window, kPictureWidth, kPictureHeight, 32);
            PlatformDecode(blocks[i], static_cast<DWORD>(bytes[i].size()), fresh);
        }
    };
    // One untimed run of each comes first, so that first-use costs, such as the first touch of the
    // decoded surface, stay out of the rounds.
    render();
    decode();
    // Interleaved rounds: each share compares a render with the decoding done right after it.
    std::vector<double> renderTimes, decodeTimes, freshTimes, shares, freshShares;
    for (int round = 0; round < 5; ++round) {
        renderTimes.push_back(TimeMs(render));
        decodeTimes.push_back(TimeMs(decode));
        freshTimes.push_back(TimeMs(freshDecode));
        // The extra time as a percentage of decoding: a render of 150 ms against a decode of 120
        // ms gives 100 * 30 / 120 = 25 %. It is negative when the render is the faster.
        shares.push_back(100.0 * (renderTimes.back() - decodeTimes.back()) / decodeTimes.back());
        freshShares.push_back(100.0 * (renderTimes.back() - freshTimes.back()) / freshTimes.back());
    }
    const double renderMs = Median(renderTimes), decodeMs = Median(decodeTimes), freshDecodeMs = Median(freshTimes);

    // The parts of our share, for the reader of the table.
    const double createMs = MedianMs(5, [&] {
        for (int i = 0; i < 2; ++i) {
            CDIB fresh;
            fresh.Create(window, kPictureWidth, kPictureHeight, 32);
        }
    });
    // Half the window is 960 x 1080. A 3000 x 4500 page kept in proportion fills 720 x 1080 of it,
    // which corresponds to a slack of 240 in width and 0 in height.
    const PictureFit fit = FitIntoHalf(kPictureWidth, kPictureHeight, kClientWidth, kClientHeight);
    CDIB page;
    page.Create(window, kClientWidth / 2 - fit.slackWidth, kClientHeight - fit.slackHeight, 32);
    const double scaleMs = MedianMs(5, [&] {
        // Both passes scale the same source into the same target, which stands for the work of two
        // pages of equal size.
        for (int i = 0; i < 2; ++i) ScaleBilinear(decoded.Block(), page.Block(), false);
    });

    std::printf("| case (two %d x %d JPEGs, %d x %d window) | ms |\n|---|---|\n", kPictureWidth, kPictureHeight, kClientWidth,
                kClientHeight);
    std::printf("| render step: read, decode, fit, scale, compose, present | %.1f |\n", renderMs);
    std::printf("| platform decode alone: OleLoadPicture and Render | %.1f |\n", decodeMs);
    std::printf("| of which ours: two fresh %d x %d surfaces | %.1f |\n", kPictureWidth, kPictureHeight, createMs);
    std::printf("| of which ours: two bilinear scales to %d x %d | %.1f |\n", page.width, page.height, scaleMs);
    std::printf("| platform decode into fresh surfaces (their first touch included) | %.1f |\n", freshDecodeMs);
    // The median is taken over the per-round shares, so it can differ from the share worked out
    // from the two medians in the table. The goal is only printed: missing it does not change the
    // exit code.
    std::printf("our share on top of decoding, median of %zu interleaved rounds: %.1f %% (%.1f-%.1f %%; goal: at most 20 %%); "
                "on top of decoding into fresh surfaces: %.1f %%\n",
                shares.size(), Median(shares), *std::min_element(shares.begin(), shares.end()),
                *std::max_element(shares.begin(), shares.end()), Median(freshShares));

    for (HGLOBAL block : blocks) GlobalFree(block);
    // RemoveDirectoryW removes only an empty folder, so the pictures go first.
    for (const std::wstring& name : names) DeleteFileW((folder + name).c_str());
    RemoveDirectoryW(folder.c_str());
    return 0;
}
