#pragma once

#include <cstdint>
#include <vector>

// Where an entry's record stands in the directory of the archive that listed it: its offset in
// the directory and its number in directory order.
struct ZipEntryPlace {
    uint64_t directoryOffset = 0;
    uint64_t number = 0;
};

// One entry of an archive's listing, as its central directory records it.
struct ZipEntryInfo {
    char name[260];             // the stored name bytes, cut to 259 bytes and always zero-terminated
    uint32_t compressedSize;    // 0xFFFFFFFF stands for any size that does not fit 32 bits
    uint32_t uncompressedSize;  // 0xFFFFFFFF stands for any size that does not fit 32 bits
    bool utf8Name;              // the entry's UTF-8 flag (general-purpose bit 11): name is UTF-8
    ZipEntryPlace place;        // where ReadEntryAt finds this very entry again
};

struct UnzipperState;

// Read access to one zip archive: listing its entries and decompressing one whole entry at a time.
class Unzipper {
public:
    // Holds no archive until Open succeeds.
    Unzipper();
    // Closes the archive if one is open.
    virtual ~Unzipper();
    Unzipper(const Unzipper&) = delete;
    Unzipper& operator=(const Unzipper&) = delete;

    // Opens the archive at its wide path, closing any archive held before; false when the file
    // is missing or not a zip archive, and then no archive is held.
    bool Open(const wchar_t* path);

    // Appends one record per entry, in directory order, to out without emptying it and gives the
    // number of records then in out, or -1 when there is no archive or no entry or an entry cannot
    // be opened or is neither stored nor deflated, or 0 when an entry's information cannot be
    // read, in both cases keeping the records appended before.
    int ListEntries(std::vector<ZipEntryInfo>& out);

    // Decompresses the first entry named name (compared exactly, or ignoring ASCII case) into
    // buffer, never past bufferSize bytes, and gives true only when exactly its listed size came
    // out and its CRC-32 matched; on failure buffer holds whatever was read so far. A name that
    // the listing met is reached at once, wherever it stands; any other is searched for from the
    // directory's first entry.
    bool ReadEntry(const char* name, void* buffer, uint32_t bufferSize, bool caseSensitive);

    // Decompresses the entry at a place that a listing of the archive now open gave, whatever its
    // name, into buffer with the same rules as ReadEntry; false, with nothing read, for a place
    // that holds no entry of this archive.
    bool ReadEntryAt(const ZipEntryPlace& place, void* buffer, uint32_t bufferSize);

    // Closes the archive if one is open; later operations fail until Open succeeds again.
    void Close();

private:
    UnzipperState* state;
};
