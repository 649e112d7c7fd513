#pragma once
#include <cstddef>
#include <cstdint>

// One file opened for reading by its wide path and read at any offset. On Windows it is opened
// with the platform's own file calls, so a path that the ANSI code page cannot spell opens too;
// the native build of the archive reader (the fuzzing run) uses the C library instead.
class ArchiveFile {
public:
    ArchiveFile() = default;
    // Closes the file if one is open.
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Opens path for reading and takes its size; false when the file cannot be opened or its
    // size cannot be read, and then no file is held.
    bool Open(const wchar_t* path);

    // The file's size in bytes as taken by Open.
    uint64_t Size() const { return size_; }

    // Reads up to count bytes from offset into buffer and gives the count read, fewer only at the
    // end of the file or on an error; false in ok on an error.
    size_t ReadAt(uint64_t offset, void* buffer, size_t count, bool* ok);

private:
    void Close();

    static constexpr uint64_t kUnknownOffset = UINT64_MAX;

    void* handle_ = nullptr;          // the open file, null while none is open
    uint64_t size_ = 0;
    uint64_t next_ = kUnknownOffset;  // where the file's own pointer stands, when known
};
