// Opens each input as an archive, lists it and reads every listed entry into a buffer of exactly
// its listed size, as the picture viewer does; AddressSanitizer reports any read or write past it.
// Reads must also give what a reader that never listed the archive gives, which searches the
// directory from its first entry: the same result and the same bytes, by name and, for the first
// entry of each name, by its place. Each search costs a walk
// of the directory, so at most about 64 entries spread over it are compared.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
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
    if (entries.empty()) return 0;
    Unzipper searching;
    searching.Open(WideArchivePath().c_str());
    const size_t stride = std::max<size_t>(1, entries.size() / 32);
    const auto readBoth = [&](size_t index, bool caseSensitive) {
        const ZipEntryInfo& entry = entries[index];
        const uint32_t size = entry.uncompressedSize <= kLargestBuffer ? entry.uncompressedSize : 4096;
        if (index % stride != 0 && index + 1 != entries.size()) {
            const std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
            archive.ReadEntry(entry.name, buffer.get(), size, caseSensitive);
            return;
        }
        std::vector<unsigned char> listed(size), searched(size);
        const bool listedRead = archive.ReadEntry(entry.name, listed.data(), size, caseSensitive);
        const bool searchedRead = searching.ReadEntry(entry.name, searched.data(), size, caseSensitive);
        if (listedRead != searchedRead || listed != searched) {
            std::fprintf(stderr, "entry %zu (%s) read %d after the listing, %d by the search\n", index, entry.name,
                         listedRead, searchedRead);
            __builtin_trap();
        }
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        readBoth(i, true);
        readBoth(i, false);
    }
    // Each entry read by its place, as the picture viewer reads it: never past the buffer, and for
    // the first entry of a name what the search by that name reads.
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipEntryInfo& entry = entries[i];
        const uint32_t size = entry.uncompressedSize <= kLargestBuffer ? entry.uncompressedSize : 4096;
        std::vector<unsigned char> placed(size);
        const bool placedRead = archive.ReadEntryAt(entry.place, placed.data(), size);
        bool firstOfName = std::strlen(entry.name) <= 255;
        for (size_t j = 0; j < i && firstOfName; ++j) firstOfName = std::strcmp(entries[j].name, entry.name) != 0;
        if (!firstOfName || (i % stride != 0 && i + 1 != entries.size())) continue;
        std::vector<unsigned char> searched(size);
        const bool searchedRead = searching.ReadEntry(entry.name, searched.data(), size, true);
        if (placedRead != searchedRead || placed != searched) {
            std::fprintf(stderr, "entry %zu (%s) read %d by its place, %d by the search\n", i, entry.name,
                         placedRead, searchedRead);
            __builtin_trap();
        }
    }
    return 0;
}
