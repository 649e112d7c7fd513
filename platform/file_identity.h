#pragma once
#include <cstdint>

// What a file was when it was read: whether it was there, its size and its last write. A file
// whose identity differs later has been changed, replaced, grown or deleted since.
struct FileIdentity {
    bool found = false;
    uint64_t size = 0;
    uint64_t lastWrite = 0;  // in 100-nanosecond steps, as the file system keeps it
    bool operator==(const FileIdentity& other) const
    {
        return found == other.found && size == other.size && lastWrite == other.lastWrite;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the file at path now; not found when it cannot be asked for (deleted, moved
// away, its folder gone).
FileIdentity IdentityOfFile(const wchar_t* path);
