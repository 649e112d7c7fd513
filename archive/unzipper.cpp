#include "archive/unzipper.h"

#include <algorithm>
#include <cstring>

#include <unzip.h>

#include "archive/entry_places.h"
#include "archive/window_file.h"

struct UnzipperState {
    unzFile handle = nullptr;
    WindowFileLink file;
    // The entries that a listing met, from the directory's first up to where it stopped.
    EntryPlaces places;
};

namespace {

constexpr uint32_t kReadStep = 1u << 20;  // keeps each count well inside minizip's int result
constexpr uLong kEncryptedFlag = 1;
constexpr uLong kUtf8NameFlag = 1u << 11;
constexpr int kExactCase = 1;
constexpr int kIgnoreAsciiCase = 2;
// unzLocateFile refuses a name this long or longer and compares only this many bytes of a
// stored name, so no such name is ever found.
constexpr size_t kLongestFoundName = 255;

// minizip without bzip2 support hands back a bzip2 entry's compressed bytes as if they were the
// entry, so only the two methods that really decompress are accepted.
bool IsStoredOrDeflated(const unz_file_info64& info)
{
    return info.compression_method == 0 || info.compression_method == Z_DEFLATED;
}

// The listing keeps 32-bit sizes; a larger size becomes one that no caller can allocate.
uint32_t ClampToUint32(ZPOS64_T size)
{
    return static_cast<uint32_t>(std::min<ZPOS64_T>(size, UINT32_MAX));
}

// The 64-bit information is read so that a zip64 size is never silently cut to its low 32 bits.
bool ReadCurrentInfo(unzFile handle, unz_file_info64& info, char* name, uLong nameSize)
{
    return unzGetCurrentFileInfo64(handle, &info, name, nameSize, nullptr, 0, nullptr, 0) == UNZ_OK;
}

// Decompresses the open entry straight into buffer, never asking minizip for more than the
// buffer still holds; false when minizip reports an error, with copied counting the bytes so far.
bool CopyOpenEntry(unzFile handle, unsigned char* buffer, uint32_t bufferSize, uint32_t& copied)
{
    for (;;) {
        const uint32_t room = std::min(kReadStep, bufferSize - copied);
        const int got = unzReadCurrentFile(handle, buffer + copied, room);
        if (got <= 0)
            return got == 0;
        copied += static_cast<uint32_t>(got);
    }
}

// Makes the entry that unzLocateFile would find the current one by going straight to where a
// listing saw the first entry of the name: the listing walked the same directory records from
// the first, in the same order. The places know names by their hashes only, so the name found
// there is compared as the search compares it. False when the listing did not meet the name or
// another name stands there, and the caller then searches the directory.
bool GoToListedEntry(UnzipperState& state, const char* name, int caseMode)
{
    if (state.handle == nullptr || std::strlen(name) > kLongestFoundName) return false;
    const unz64_file_pos* place = state.places.Find(name, caseMode == kExactCase);
    if (place == nullptr || unzGoToFilePos64(state.handle, place) != UNZ_OK) return false;
    char current[kLongestFoundName + 2] = {};
    return unzGetCurrentFileInfo64(state.handle, nullptr, current, kLongestFoundName + 1, nullptr, 0, nullptr, 0) == UNZ_OK
        && unzStringFileNameCompare(current, name, caseMode) == 0;
}

// Decompresses the current entry whole into buffer, never past bufferSize bytes; true only when
// exactly its listed size came out and its CRC-32 matched.
bool ReadCurrentEntry(unzFile handle, void* buffer, uint32_t bufferSize)
{
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        return false;
    unz_file_info64 info;
    const bool readable = ReadCurrentInfo(handle, info, nullptr, 0) && IsStoredOrDeflated(info)
        && (info.flag & kEncryptedFlag) == 0;
    uint32_t copied = 0;
    // minizip compares the CRC-32 only when the whole listed size has come out, so a stream that
    // ends early closes cleanly and the count has to be compared as well.
    const bool complete = readable && CopyOpenEntry(handle, static_cast<unsigned char*>(buffer), bufferSize, copied)
        && copied == info.uncompressed_size;
    const bool crcMatched = unzCloseCurrentFile(handle) == UNZ_OK;
    return complete && crcMatched;
}

}  // namespace

Unzipper::Unzipper() : state(new UnzipperState) {}

Unzipper::~Unzipper()
{
    Close();
    delete state;
}

bool Unzipper::Open(const wchar_t* path)
{
    Close();
    zlib_filefunc64_def functions;
    FillWindowFileFunctions(&functions, &state->file);
    state->handle = unzOpen2_64(path, &functions);
    return state->handle != nullptr;
}

int Unzipper::ListEntries(std::vector<ZipEntryInfo>& out)
{
    unzFile handle = state->handle;
    if (unzGoToFirstFile(handle) != UNZ_OK)
        return -1;
    for (;;) {
        // Opening reads the entry's local header, so a damaged entry stops the listing here.
        if (unzOpenCurrentFile(handle) != UNZ_OK)
            return -1;
        ZipEntryInfo record;
        unz_file_info64 info;
        if (!ReadCurrentInfo(handle, info, record.name, sizeof record.name)) {
            unzCloseCurrentFile(handle);
            return 0;
        }
        if (!IsStoredOrDeflated(info)) {
            unzCloseCurrentFile(handle);
            return -1;
        }
        // minizip leaves a name of 260 bytes or more unterminated in the buffer.
        record.name[std::min<uLong>(info.size_filename, sizeof record.name - 1)] = '\0';
        record.compressedSize = ClampToUint32(info.compressed_size);
        record.uncompressedSize = ClampToUint32(info.uncompressed_size);
        record.utf8Name = (info.flag & kUtf8NameFlag) != 0;
        unz64_file_pos place{};
        const bool placed = unzGetFilePos64(handle, &place) == UNZ_OK;
        record.place = {place.pos_in_zip_directory, place.num_of_file};
        if (placed && std::strlen(record.name) <= kLongestFoundName) state->places.Note(record.name, place);
        out.push_back(record);
        if (unzCloseCurrentFile(handle) != UNZ_OK)
            return -1;
        if (unzGoToNextFile(handle) != UNZ_OK)
            return static_cast<int>(out.size());
    }
}

bool Unzipper::ReadEntry(const char* name, void* buffer, uint32_t bufferSize, bool caseSensitive)
{
    unzFile handle = state->handle;
    const int caseMode = caseSensitive ? kExactCase : kIgnoreAsciiCase;
    // A listed name's first entry is reached at once; the search finds the same entry, reading
    // every directory record before it. A listing that stopped at an unreadable directory record
    // leaves minizip without a current entry, and it then finds no name at all; the search
    // starts from the first entry anyway.
    if (!GoToListedEntry(*state, name, caseMode)) {
        unzGoToFirstFile(handle);
        if (unzLocateFile(handle, name, caseMode) != UNZ_OK)
            return false;
    }
    return ReadCurrentEntry(handle, buffer, bufferSize);
}

bool Unzipper::ReadEntryAt(const ZipEntryPlace& place, void* buffer, uint32_t bufferSize)
{
    unzFile handle = state->handle;
    if (handle == nullptr) return false;
    // The windows kept from the listing may hold bytes the archive no longer has, written again
    // in place since; an entry is read as the file is now, and its few headers read anew.
    ForgetWindows(state->file);
    unz64_file_pos position{place.directoryOffset, place.number};
    // minizip reads the directory record at that offset, and refuses one that is none.
    if (unzGoToFilePos64(handle, &position) != UNZ_OK) return false;
    return ReadCurrentEntry(handle, buffer, bufferSize);
}

void Unzipper::Close()
{
    if (state->handle != nullptr) {
        unzClose(state->handle);
        state->handle = nullptr;
    }
    state->places.Clear();
}
