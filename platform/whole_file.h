#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

// How a read of a whole file treats the file, as each kind of document needs it.
struct WholeFileRules {
    DWORD sharing;          // what others may do with the file while it is read (FILE_SHARE_ flags)
    bool shortReadFails;    // fewer bytes than the file's size fail the read, or count as what it holds
    uint64_t largest;       // a larger file is not read
};

enum class WholeFileResult { Read, NotOpened, TooLarge, NoRoom, ReadFailed };

// Opens path, takes its size, asks room for a buffer of that many bytes (room gives null when the
// memory cannot be had) and reads the file into it with one read. count is the number of bytes
// read when the result is Read, 0 otherwise.
WholeFileResult ReadFileWhole(const wchar_t* path, const WholeFileRules& rules,
                              const std::function<uint8_t*(uint32_t size)>& room, uint32_t* count);
