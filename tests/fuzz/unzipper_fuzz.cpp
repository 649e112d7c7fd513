// Opens each input as an archive, lists it and reads every listed entry into a buffer of exactly
// its listed size, as the picture viewer does; AddressSanitizer reports any read or write past it.
// Each read must also give what a reader that never listed the archive gives, which searches the
// directory from its first entry: the same result and the same bytes, also read backward.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/unzipper.h"

namespace {

// Entries listed larger than this are read into a small buffer, which must fail cleanly.
constexpr uint32_t kLargestBuffer = 64u << 20;

const std::string& ArchivePath()
{
    static const std::string path = "/tmp/quillet-fuzz-" + std::to_string(getpid()) + ".zip";
    return path;
}

// The archive reader opens files by their wide path.
const std::wstring& WideArchivePath()
{
    static const std::wstring path(ArchivePath().begin(), ArchivePath().end());
    return path;
}

bool WriteInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(ArchivePath().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteInput(data, size)) return 0;
    Unzipper archive;
    if (!archive.Open(WideArchivePath().c_str())) return 0;
    std::vector<ZipEntryInfo> entries;
    archive.ListEntries(entries);
    Unzipper searching;
    searching.Open(WideArchivePath().c_str());
    const auto readBoth = [&](const ZipEntryInfo& entry, bool caseSensitive) {
        const uint32_t size = entry.uncompressedSize <= kLargestBuffer ? entry.uncompressedSize : 4096;
        std::vector<unsigned char> listed(size), searched(size);
        const bool listedRead = archive.ReadEntry(entry.name, listed.data(), size, caseSensitive);
        const bool searchedRead = searching.ReadEntry(entry.name, searched.data(), size, caseSensitive);
        if (listedRead != searchedRead || listed != searched) {
            std::fprintf(stderr, "entry %s read %d after the listing, %d by the search\n", entry.name, listedRead,
                         searchedRead);
            __builtin_trap();
        }
    };
    for (const ZipEntryInfo& entry : entries) {
        readBoth(entry, true);
        readBoth(entry, false);
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) readBoth(*entry, true);
    return 0;
}
