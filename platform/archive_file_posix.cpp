// The C library's half of ArchiveFile, for the native build of the archive reader only.
#ifndef _WIN32
#include "platform/archive_file.h"

#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

FILE* AsFile(void* handle) { return static_cast<FILE*>(handle); }

}  // namespace

bool ArchiveFile::Open(const wchar_t* path)
{
    Close();
    const size_t length = std::wcstombs(nullptr, path, 0);
    if (length == static_cast<size_t>(-1)) return false;
    std::vector<char> narrow(length + 1);
    std::wcstombs(narrow.data(), path, narrow.size());
    FILE* file = std::fopen(narrow.data(), "rb");
    if (file == nullptr) return false;
    const off_t end = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
    if (end < 0) {
        std::fclose(file);
        return false;
    }
    handle_ = file;
    size_ = static_cast<uint64_t>(end);
    return true;
}

size_t ArchiveFile::ReadAt(uint64_t offset, void* buffer, size_t count, bool* ok)
{
    if (fseeko(AsFile(handle_), static_cast<off_t>(offset), SEEK_SET) != 0) {
        *ok = false;
        return 0;
    }
    const size_t got = std::fread(buffer, 1, count, AsFile(handle_));
    if (got < count && std::ferror(AsFile(handle_))) *ok = false;
    return got;
}

void ArchiveFile::Close()
{
    if (handle_ != nullptr) std::fclose(AsFile(handle_));
    handle_ = nullptr;
    size_ = 0;
}

ArchiveFile::~ArchiveFile() { Close(); }
#endif
