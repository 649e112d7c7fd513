// Measures the archive reader: reading deflated entries against plain inflate of the same
// streams, and listing an archive of 10,000 entries.
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/unzipper.h"
#include "bench/timing.h"
#include "bench/zip_writer.h"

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

    const double mb = kPages * kPageSize / 1048576.0;
    std::printf("| case | ms | MB/s or share |\n|---|---|---|\n");
    std::printf("| ReadEntry of %d deflated entries, %.0f MB | %.1f | %.0f MB/s |\n", kPages, mb, readMs, mb / readMs * 1e3);
    std::printf("| plain inflate of the same streams | %.1f | %.0f MB/s |\n", inflateMs, mb / inflateMs * 1e3);
    std::printf("| ReadEntry speed against inflate, median of %zu interleaved rounds | | %.0f %% (%.0f-%.0f %%; goal 90 %%) |\n",
                shares.size(), Median(shares), *std::min_element(shares.begin(), shares.end()),
                *std::max_element(shares.begin(), shares.end()));
    std::printf("| open and list 10,000 entries | %.1f | goal 50 ms |\n", listMs);
    return 0;
}
