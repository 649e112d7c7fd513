// Measures the archive reader: reading deflated entries against plain inflate of the same
// streams, listing an archive of 10,000 entries, and an entry near the start of an archive of
// 50,000 entries against one near its end, read alone and as a page turn in the real window.
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/unzipper.h"
#include "bench/bench_pictures.h"
#include "bench/bench_window.h"
#include "bench/timing.h"
#include "bench/zip_writer.h"
#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "viewer/viewer.h"

namespace {

// Picture-like bytes: smooth gradients with noise, which deflate to about a third.
std::vector<unsigned char> PageBytes(int seed, size_t size)
{
    std::vector<unsigned char> data(size);
    uint32_t state = 2463534242u + static_cast<uint32_t>(seed);
    for (size_t i = 0; i < size; ++i) {
        state ^= state << 13; state ^= state >> 17; state ^= state << 5;
        data[i] = static_cast<unsigned char>((i / 64) % 200 + (state & 15));
    }
    return data;
}

bool RawInflate(const std::vector<unsigned char>& in, std::vector<unsigned char>& out)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<unsigned char*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return result == Z_STREAM_END && z.total_out == out.size();
}

std::string TempPath(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// The archive reader takes wide paths; the ANSI temporary path converts back exactly.
std::wstring Wide(const std::string& ansi)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

constexpr int kManyEntries = 50000;
constexpr int kEarlyEntry = 10, kLateEntry = 49990;
constexpr int kPlaceRounds = 9;

std::string ManyName(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "chapter/%06d.bmp", 100000 + index);
    return name;
}

// Names sort as they are stored, so entry i of the directory is page i of the picture list.
bool WriteManyPictures(const std::string& path)
{
    ZipWriter zip;
    const std::vector<unsigned char> picture = TinyBitmap();
    for (int i = 0; i < kManyEntries; ++i) zip.Add(ManyName(i), picture, false);
    return zip.Save(path.c_str());
}

// The mean time of one call of work, repeating it until 5 ms have passed, so that a fast call
// is timed over many and a slow one once.
double MeanCallMs(const std::function<void()>& work)
{
    int calls = 0;
    double total = 0;
    do {
        total += TimeMs(work);
        ++calls;
    } while (total < 5.0);
    return total / calls;
}

struct PlaceFigures {
    std::vector<double> early, late, ratio;
    bool ok = true;
};

void AddRound(PlaceFigures& f, double early, double late)
{
    f.early.push_back(early);
    f.late.push_back(late);
    f.ratio.push_back(late / early);
}

// ReadEntry of the early and the late entry by turns, in an archive listed first as the
// picture viewer lists it.
PlaceFigures MeasureEntryReads(const std::wstring& path)
{
    PlaceFigures f;
    Unzipper zip;
    std::vector<ZipEntryInfo> entries;
    if (!zip.Open(path.c_str()) || zip.ListEntries(entries) != kManyEntries) {
        f.ok = false;
        return f;
    }
    std::vector<unsigned char> out(entries[0].uncompressedSize);
    auto read = [&](int index) {
        const std::string name = ManyName(index);
        return MeanCallMs([&] { f.ok &= zip.ReadEntry(name.c_str(), out.data(), static_cast<uint32_t>(out.size()), true); });
    };
    read(kEarlyEntry);
    read(kLateEntry);
    for (int round = 0; round < kPlaceRounds; ++round) {
        const double early = read(kEarlyEntry);
        AddRound(f, early, read(kLateEntry));
    }
    return f;
}

// Finishes the fold animation that a turn started, untimed.
void EndAnimation(HWND window)
{
    for (int tick = 0; tick < 10 && theReader.turn.animating; ++tick) {
        AnimationTick();
        UpdateWindow(window);
    }
    PumpBenchMessages();
}

// A turn forward in two-page mode onto the spread whose left picture is entry first: from the
// key's turn to the new spread composed, presented and named in the title.
double TurnOntoMs(HWND window, int first)
{
    theReader.viewer->GoToPage(first - 2);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EndAnimation(window);
    const double ms = TimeMs([&] {
        TurnPageBy(1);
        UpdateWindow(window);
    });
    EndAnimation(window);
    return ms;
}

PlaceFigures MeasureTurns(const std::wstring& path)
{
    PlaceFigures f;
    HWND window = StartBenchWindow(1920, 1080);
    if (!window) {
        f.ok = false;
        return f;
    }
    OpenDocument(path.c_str());
    UpdateWindow(window);
    PumpBenchMessages();
    f.ok = theReader.viewer.get() && !theReader.viewer->KeepsPlaceAsPosition() && theReader.twoPage;
    TurnOntoMs(window, kEarlyEntry);
    TurnOntoMs(window, kLateEntry);
    for (int round = 0; round < kPlaceRounds && f.ok; ++round) {
        const double early = TurnOntoMs(window, kEarlyEntry);
        AddRound(f, early, TurnOntoMs(window, kLateEntry));
        f.ok &= theReader.currentPage == kLateEntry;
    }
    DestroyWindow(window);
    return f;
}

void PrintPlaces(const char* what, const PlaceFigures& f)
{
    std::printf("| %s, entry %d | %.3f | |\n", what, kEarlyEntry, Median(f.early));
    std::printf("| %s, entry %d | %.3f | %.2fx the early one (%.2f-%.2fx over %zu interleaved rounds; goal <= 1.5x) |\n",
                what, kLateEntry, Median(f.late), Median(f.ratio), *std::min_element(f.ratio.begin(), f.ratio.end()),
                *std::max_element(f.ratio.begin(), f.ratio.end()), f.ratio.size());
}

}  // namespace

int main()
{
    constexpr int kPages = 8;
    constexpr size_t kPageSize = 4 * 1024 * 1024;
    const std::string pagesPath = TempPath("quillet-bench-pages.zip");
    std::vector<std::vector<unsigned char>> streams(kPages);
    {
        ZipWriter zip;
        for (int i = 0; i < kPages; ++i) zip.Add("page" + std::to_string(i) + ".bmp", PageBytes(i, kPageSize), true, &streams[i]);
        if (!zip.Save(pagesPath.c_str())) return 1;
    }
    const std::string manyPath = TempPath("quillet-bench-many.zip");
    {
        ZipWriter zip;
        const std::vector<unsigned char> small(100, 'x');
        for (int i = 0; i < 10000; ++i) zip.Add("chapter/" + std::to_string(100000 + i) + ".jpg", small, false);
        if (!zip.Save(manyPath.c_str())) return 1;
    }

    std::vector<unsigned char> out(kPageSize);
    Unzipper archive;
    if (!archive.Open(Wide(pagesPath).c_str())) return 1;
    bool allRead = true, allInflated = true;
    auto readAll = [&] {
        for (int i = 0; i < kPages; ++i)
            allRead &= archive.ReadEntry(("page" + std::to_string(i) + ".bmp").c_str(), out.data(),
                                         static_cast<uint32_t>(out.size()), true);
    };
    auto inflateAll = [&] {
        for (int i = 0; i < kPages; ++i) allInflated &= RawInflate(streams[i], out);
    };
    readAll();
    inflateAll();
    // Interleaved rounds, so that the ratio compares the two within the same seconds.
    std::vector<double> readTimes, inflateTimes, shares;
    for (int round = 0; round < 7; ++round) {
        readTimes.push_back(TimeMs(readAll));
        inflateTimes.push_back(TimeMs(inflateAll));
        shares.push_back(100.0 * inflateTimes.back() / readTimes.back());
    }
    const double readMs = Median(readTimes), inflateMs = Median(inflateTimes);
    archive.Close();

    int listed = 0;
    const double listMs = MedianMs(5, [&] {
        Unzipper many;
        std::vector<ZipEntryInfo> entries;
        listed = many.Open(Wide(manyPath).c_str()) ? many.ListEntries(entries) : -1;
    });
    DeleteFileA(pagesPath.c_str());
    DeleteFileA(manyPath.c_str());
    if (!allRead || !allInflated || listed != 10000) {
        std::printf("benchmark data did not read back (read %d, inflate %d, listed %d)\n", allRead, allInflated, listed);
        return 1;
    }

    const std::string placesPath = TempPath("quillet-bench-50000.zip");
    if (!WriteManyPictures(placesPath)) return 1;
    const PlaceFigures reads = MeasureEntryReads(Wide(placesPath));
    const PlaceFigures turns = MeasureTurns(Wide(placesPath));
    DeleteFileA(placesPath.c_str());
    if (!reads.ok || !turns.ok) {
        std::printf("the archive of %d entries did not read back (reads %d, turns %d)\n", kManyEntries, reads.ok, turns.ok);
        return 1;
    }

    const double mb = kPages * kPageSize / 1048576.0;
    std::printf("| case | ms | MB/s or share |\n|---|---|---|\n");
    std::printf("| ReadEntry of %d deflated entries, %.0f MB | %.1f | %.0f MB/s |\n", kPages, mb, readMs, mb / readMs * 1e3);
    std::printf("| plain inflate of the same streams | %.1f | %.0f MB/s |\n", inflateMs, mb / inflateMs * 1e3);
    std::printf("| ReadEntry speed against inflate, median of %zu interleaved rounds | | %.0f %% (%.0f-%.0f %%; goal 90 %%) |\n",
                shares.size(), Median(shares), *std::min_element(shares.begin(), shares.end()),
                *std::max_element(shares.begin(), shares.end()));
    std::printf("| open and list 10,000 entries | %.1f | goal 50 ms |\n", listMs);
    PrintPlaces("ReadEntry in an archive of 50,000 entries", reads);
    PrintPlaces("turn forward onto the spread of the entry, 50,000 entries, 1920x1080", turns);
    return 0;
}
