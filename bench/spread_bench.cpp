// Measures a text book in the real window at 1920x1080: opening the generated 10 MB book up to
// the end of its first spread, one page turn (turn, compose and present) and one animation frame.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/bench_files.h"
#include "bench/bench_window.h"
#include "bench/book.h"
#include "bench/timing.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/paint.h"
#include "reader/reader.h"
#include "viewer/text/viewer_text.h"

int main()
{
    HWND window = StartBenchWindow(1920, 1080);
    if (!window) return 1;
    RECT client{};
    GetClientRect(window, &client);

    const std::wstring path = BenchTempPath(L"quillet-bench-book.txt");
    const std::wstring book = GeneratedBook();
    if (!WriteUtf16File(path, book)) return 1;

    HDC dc = GetDC(window);
    const double openMs = MedianMs(5, [&] {
        OpenDocument(path.c_str());
        Paint(dc);
    });
    theReader.currentPage = 0;
    const double turnMs = MedianMs(21, [&] {
        TurnPageBy(1);
        Paint(dc);
    });
    const double composeMs = MedianMs(21, [&] {
        static_cast<CViewerText*>(theReader.viewer)->needsRender = 1;
        theReader.turnProgress = 1.0f;
        Paint(dc);
    });
    const double soundMs = MedianMs(21, [&] { StartTurnEffect(); });
    const double frameMs = MedianMs(21, [&] {
        theReader.turnProgress = 0.5f;
        theReader.animating = true;
        Paint(dc);
    });
    // The platform's share: the copies a turn and a frame cannot do without.
    const int half = client.right / 2;
    CDIB wide, snapshot;
    wide.Create(window, half, client.bottom, 32);
    snapshot.Create(window, half, client.bottom, 16);
    const double toSnapshotMs = MedianMs(21, [&] { BitBlt(snapshot.dc, 0, 0, half, client.bottom, wide.dc, 0, 0, SRCCOPY); });
    const double fromSnapshotMs = MedianMs(21, [&] {
        StretchBlt(backBuffer.dc, 0, 0, half, client.bottom, snapshot.dc, 0, 0, half, client.bottom, SRCCOPY);
    });
    const double toWindowMs = MedianMs(21, [&] {
        StretchBlt(dc, 0, 0, client.right, client.bottom, backBuffer.dc, 0, 0, client.right, client.bottom, SRCCOPY);
    });
    ReleaseDC(window, dc);
    DeleteFileW(path.c_str());

    std::printf("| case at %ldx%ld | ms | goal ms |\n|---|---|---|\n", client.right, client.bottom);
    std::printf("| open %.1f MB book to the end of its first spread | %.1f | 100 |\n", book.size() * 2 / 1048576.0, openMs);
    std::printf("| one page turn (turn, compose, present) | %.2f | 16 |\n", turnMs);
    std::printf("| of which compose and present | %.2f | |\n", composeMs);
    std::printf("| of which the turn sound starting | %.2f | |\n", soundMs);
    std::printf("| one animation frame | %.2f | 2 |\n", frameMs);
    std::printf("| platform: a half into a 16-bit snapshot (BitBlt) | %.2f | |\n", toSnapshotMs);
    std::printf("| platform: a 16-bit snapshot into the back buffer (StretchBlt) | %.2f | |\n", fromSnapshotMs);
    std::printf("| platform: the back buffer onto the window (StretchBlt) | %.2f | |\n", toWindowMs);
    return 0;
}
