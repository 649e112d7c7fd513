#include "viewer/picture/picture_load.h"

#include <windows.h>

#include <new>

#include "viewer/picture/viewer_picture.h"
#include "platform/whole_file.h"

bool CMem::Allocate(uint32_t count)
{
    Release();
    if (count == 0) return true;
    data = new (std::nothrow) uint8_t[count];
    if (!data) return false;
    size = capacity = count;
    return true;
}

void CMem::Release()
{
    delete[] data;
    data = nullptr;
    size = capacity = 0;
}

void LoadPictureBytes(CViewerPicture& viewer, int index, CMem& bytes)
{
    const PictureEntry& entry = viewer.Entry(index);
    if (!viewer.fromArchive) {
        ReadWholeFile(viewer.folder + entry.name, bytes);
        return;
    }
    ReadArchiveEntry(viewer.unzipper.get(), entry.place, entry.size, bytes);
}

int ReadWholeFile(const std::wstring& path, CMem& bytes)
{
    // Others may read a picture while it is read; a buffer that is large enough is reused.
    constexpr WholeFileRules kPictureFileRules{FILE_SHARE_READ, false, 0xFFFFFFFE};
    const auto room = [&bytes](uint32_t size) -> uint8_t* {
        if (bytes.capacity > size) return bytes.data;
        return bytes.Allocate(size) ? bytes.data : nullptr;
    };
    uint32_t read = 0;
    switch (ReadFileWhole(path.c_str(), kPictureFileRules, room, &read)) {
    case WholeFileResult::NotOpened: return 0;
    case WholeFileResult::Read: bytes.size = read; return 1;
    case WholeFileResult::ReadFailed: bytes.size = 0; return 1;
    case WholeFileResult::TooLarge:
    case WholeFileResult::NoRoom: bytes.Release(); return 1;
    }
    return 1;
}

void ReadArchiveEntry(Unzipper* archive, const ZipEntryPlace& place, uint32_t size, CMem& bytes)
{
    if (!bytes.Allocate(size)) return;
    if (!archive || !archive->ReadEntryAt(place, bytes.data, bytes.size)) bytes.Release();
}
