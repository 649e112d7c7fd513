#include "viewer/picture/picture_load.h"

#include <windows.h>

#include <new>

#include "viewer/picture/viewer_picture.h"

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
    const std::string name = WideToAnsi(entry.name);
    if (!bytes.Allocate(entry.size)) return;
    ReadArchiveEntry(viewer, name, bytes);
}

int ReadWholeFile(const std::wstring& path, CMem& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD high = 0;
    const DWORD fileSize = GetFileSize(file, &high);
    // A file of 4 GB or more cannot be held by a 32-bit process.
    bool ready = high == 0 && fileSize != INVALID_FILE_SIZE;
    if (ready && bytes.capacity <= fileSize) ready = bytes.Allocate(fileSize);
    if (ready) {
        DWORD read = 0;
        if (fileSize > 0 && !ReadFile(file, bytes.data, fileSize, &read, nullptr)) read = 0;
        bytes.size = read;
    } else {
        bytes.Release();
    }
    CloseHandle(file);
    return 1;
}

void ReadArchiveEntry(CViewerPicture& viewer, const std::string& name, CMem& bytes)
{
    if (!viewer.unzipper.ReadEntry(name.c_str(), bytes.data, bytes.size, true)) bytes.Release();
}
