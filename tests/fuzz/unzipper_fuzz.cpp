// Opens each input as an archive, lists it and reads every listed entry into a buffer of exactly
// its listed size, as the picture viewer does; AddressSanitizer reports any read or write past it.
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
    for (const ZipEntryInfo& entry : entries) {
        const uint32_t size = entry.uncompressedSize <= kLargestBuffer ? entry.uncompressedSize : 4096;
        std::vector<unsigned char> buffer(size);
        archive.ReadEntry(entry.name, buffer.data(), size, true);
        archive.ReadEntry(entry.name, buffer.data(), size, false);
    }
    return 0;
}
