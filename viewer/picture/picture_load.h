#pragma once
#include <cstdint>
#include <string>

#include "archive/unzipper.h"

class CViewerPicture;
struct PictureEntry;

// The encoded bytes of one picture; data is null exactly when capacity is 0.
class CMem {
public:
    CMem() = default;
    virtual ~CMem() { Release(); }
    CMem(const CMem&) = delete;
    CMem& operator=(const CMem&) = delete;

    // Gives the buffer exactly count bytes, for size and capacity both; false and empty when the
    // memory cannot be had.
    bool Allocate(uint32_t count);
    void Release();

    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
};

// Fills bytes with the encoded picture at index of the viewer's list, from its folder or its
// archive; bytes is empty afterwards when they could not be had.
void LoadPictureBytes(CViewerPicture& viewer, int index, CMem& bytes);

// Reads a whole file into bytes, reusing a buffer that is large enough; 0 when the file cannot
// be opened, and then bytes is left as it was. A file too large to hold leaves bytes empty, and
// size counts only the bytes that the read delivered.
int ReadWholeFile(const std::wstring& path, CMem& bytes);

// Fills bytes with the archive entry of size bytes at place, read through archive (which may be
// null: the archive did not open); bytes is empty when the entry cannot be read whole and intact.
void ReadArchiveEntry(Unzipper* archive, const ZipEntryPlace& place, uint32_t size, CMem& bytes);
