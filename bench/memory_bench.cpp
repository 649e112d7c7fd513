// Reports the peak working set for the generated 10 MB book and for a 200-page comic archive in
// a 1920x1080 window, and what the process holds after 20 and after all its page turns, which
// must not grow with the number of turns. Run it once per document: memory_bench text | comic.
// memory_bench ansi MB... opens generated ANSI books of those sizes instead, each to its first
// spread, and reports whether it opened and the peak working set per MB of book.
// The document is written first and then measured by a fresh process of this program, so that
// making it does not count.
#include <windows.h>
#include <gdiplus.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/bench_window.h"
#include "bench/book.h"
#include "bench/zip_writer.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/paint.h"
#include "reader/reader.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

namespace gp = Gdiplus::DllExports;

namespace {

constexpr int kComicPages = 200;
const CLSID kJpegEncoder = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

struct Memory {
    double peakMb, workingMb, committedMb;
};

Memory MemoryNow()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return {counters.PeakWorkingSetSize / 1048576.0, counters.WorkingSetSize / 1048576.0, counters.PagefileUsage / 1048576.0};
}

// A 1400x2000 page of shading and panel borders, as a JPEG.
std::vector<unsigned char> ComicPage(int page)
{
    constexpr int width = 1400, height = 2000, stride = width * 3;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[static_cast<size_t>(y) * stride + 3 * x];
            const bool border = x % 700 < 12 || y % 500 < 12;
            const BYTE shade = static_cast<BYTE>(border ? 20 : 200 + ((x + y + page * 37) & 31));
            p[0] = p[1] = p[2] = shade;
        }
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromScan0(width, height, stride, PixelFormat24bppRGB, pixels.data(), &bitmap) != Gdiplus::Ok)
        return {};
    const std::wstring path = BenchTempPath(L"quillet-bench-page.jpg");
    const bool saved = gp::GdipSaveImageToFile(bitmap, path.c_str(), &kJpegEncoder, nullptr) == Gdiplus::Ok;
    gp::GdipDisposeImage(bitmap);
    std::vector<unsigned char> bytes = saved ? ReadFileBytes(path) : std::vector<unsigned char>{};
    DeleteFileW(path.c_str());
    return bytes;
}

bool WriteComic(const std::wstring& path)
{
    ZipWriter zip;
    for (int page = 0; page < kComicPages; ++page) {
        const std::vector<unsigned char> jpeg = ComicPage(page);
        if (jpeg.empty()) return false;
        char name[32];
        std::snprintf(name, sizeof name, "vol1/%03d.jpg", page + 1);
        zip.Add(name, jpeg, false);
    }
    char ansiPath[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansiPath, MAX_PATH, nullptr, nullptr);
    return zip.Save(ansiPath);
}

// One turn as a user sees it: the turn, its first frame and two more animation frames.
void TurnOnce(HDC dc)
{
    TurnPageBy(1);
    for (int frame = 0; frame < 3; ++frame) {
        Paint(dc);
        AnimationTick();
    }
}


// Opens the document in the real window, shows it and turns through it, printing the figures.
int Measure(const std::wstring& path, bool comic)
{
    HWND window = StartBenchWindow(1920, 1080);
    if (!window) return 1;
    const Memory before = MemoryNow();
    HDC dc = GetDC(window);
    OpenDocument(path.c_str());
    Paint(dc);
    const Memory opened = MemoryNow();
    const int turns = comic ? kComicPages / 2 - 1 : 200;
    for (int i = 0; i < 20; ++i) TurnOnce(dc);
    const Memory after20 = MemoryNow();
    for (int i = 20; i < turns; ++i) TurnOnce(dc);
    const Memory afterAll = MemoryNow();
    ReleaseDC(window, dc);

    std::printf("| %s, 1920x1080 | peak working set MB | working set MB | committed MB |\n|---|---|---|---|\n",
                comic ? "200-page comic archive (1400x2000 JPEGs)" : "10 MB book");
    std::printf("| started, nothing open | %.1f | %.1f | %.1f |\n", before.peakMb, before.workingMb, before.committedMb);
    std::printf("| first spread shown | %.1f | %.1f | %.1f |\n", opened.peakMb, opened.workingMb, opened.committedMb);
    std::printf("| after 20 turns | %.1f | %.1f | %.1f |\n", after20.peakMb, after20.workingMb, after20.committedMb);
    std::printf("| after %d turns (page %d) | %.1f | %.1f | %.1f |\n", turns, theReader.currentPage + 1, afterAll.peakMb,
                afterAll.workingMb, afterAll.committedMb);
    return 0;
}

// Latin paragraphs with quotes and a tab, in the ANSI code page, written up to megabytes MB.
bool WriteAnsiBook(const std::wstring& path, int megabytes)
{
    const char* const paragraphs[] = {
        "Rain fell on the old town all night, and the river rose against the stones of the bridge. "
        "Nobody crossed it before the bells, and the boats stayed tied below the mill.\r\n",
        "\t\"We will wait,\" she said, \"until the morning comes.\"\r\n",
        "\r\n",
    };
    std::string block;
    for (size_t i = 0; block.size() < (1u << 20); ++i) block += paragraphs[i % 3];
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const unsigned long long wanted = static_cast<unsigned long long>(megabytes) << 20;
    bool ok = true;
    for (unsigned long long done = 0; ok && done < wanted; done += block.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<unsigned long long>(block.size(), wanted - done));
        DWORD written = 0;
        ok = WriteFile(file, block.data(), piece, &written, nullptr) && written == piece;
    }
    CloseHandle(file);
    return ok;
}

// Opens the ANSI book in the real window to its first spread and prints one row.
int MeasureAnsiBook(const std::wstring& path, int megabytes)
{
    HWND window = StartBenchWindow(1920, 1080);
    if (!window) return 1;
    const Memory before = MemoryNow();
    HDC dc = GetDC(window);
    OpenDocument(path.c_str());
    Paint(dc);
    ReleaseDC(window, dc);
    const Memory opened = MemoryNow();
    const auto* viewer = dynamic_cast<const CViewerText*>(theReader.viewer.get());
    const bool shown = viewer && !viewer->lines.empty() && viewer->shown.path == path;
    std::printf("| %d | %s | %zu | %.0f | %.2f | %.0f |\n", megabytes, shown ? "yes" : "no, refused",
                viewer ? viewer->lines.size() : 0, opened.peakMb, (opened.peakMb - before.peakMb) / megabytes,
                opened.committedMb);
    return 0;
}

int RunMeasuringProcess(const std::wstring& mode, const std::wstring& path)
{
    return RunThisProgramWith(mode + L" \"" + path + L"\"");
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"text";
    if (mode == L"measure-text" || mode == L"measure-comic") {
        if (argc < 3) return 1;
        return Measure(argv[2], mode == L"measure-comic");
    }
    if (mode.compare(0, 13, L"measure-ansi-") == 0) {
        if (argc < 3) return 1;
        return MeasureAnsiBook(argv[2], _wtoi(mode.c_str() + 13));
    }
    if (mode == L"ansi") {
        std::printf("| ANSI book MB | opened | display lines | peak working set MB | peak MB per MB of book | committed MB |\n"
                    "|---|---|---|---|---|---|\n");
        std::fflush(stdout);
        const std::wstring path = BenchTempPath(L"quillet-bench-ansi.txt");
        for (int i = 2; i < argc; ++i) {
            const int megabytes = _wtoi(argv[i]);
            if (megabytes <= 0 || !WriteAnsiBook(path, megabytes)) return 1;
            const int result = RunMeasuringProcess(L"measure-ansi-" + std::to_wstring(megabytes), path);
            DeleteFileW(path.c_str());
            if (result != 0) std::printf("| %d | the program ended with %d | | | | |\n", megabytes, result);
            std::fflush(stdout);
        }
        return 0;
    }
    const bool comic = mode == L"comic";
    const std::wstring path = BenchTempPath(comic ? L"quillet-bench-comic.zip" : L"quillet-bench-book.txt");
    if (comic) {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
        const bool written = WriteComic(path);
        Gdiplus::GdiplusShutdown(token);
        if (!written) return 1;
    } else if (!WriteUtf16File(path, GeneratedBook())) {
        return 1;
    }
    const int result = RunMeasuringProcess(comic ? L"measure-comic" : L"measure-text", path);
    DeleteFileW(path.c_str());
    return result;
}
