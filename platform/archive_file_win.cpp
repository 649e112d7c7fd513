#include "platform/archive_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/owners.h"

// The C library's fopen shares the file for reading and writing; an archive kept open for the
// viewer's life is shared the same way.
bool ArchiveFile::Open(const wchar_t* path)
{
    Close();
    FileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) return false;
    handle_ = file.Detach();
    size_ = static_cast<uint64_t>(size.QuadPart);
    next_ = 0;
    return true;
}

// A read that goes on where the last one ended needs no seek: decompressing an entry reads its
// data from front to back.
size_t ArchiveFile::ReadAt(uint64_t offset, void* buffer, size_t count, bool* ok)
{
    if (offset != next_ || next_ == kUnknownOffset) {
        LARGE_INTEGER target{};
        target.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(handle_, target, nullptr, FILE_BEGIN)) {
            *ok = false;
            next_ = kUnknownOffset;
            return 0;
        }
        next_ = offset;
    }
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(count, MAXDWORD));
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) {
        *ok = false;
        next_ = kUnknownOffset;
        return 0;
    }
    next_ += got;
    return got;
}

void ArchiveFile::Close()
{
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
    size_ = 0;
    next_ = kUnknownOffset;
}

ArchiveFile::~ArchiveFile() { Close(); }
