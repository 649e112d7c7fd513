#include "platform/file_identity.h"

#include <windows.h>

FileIdentity IdentityOfFile(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Asked of the file system without opening the file, so a file that another program holds
    // open without sharing still tells its size and time.
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return {};
    FileIdentity identity;
    identity.found = true;
    identity.size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    identity.lastWrite = static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    return identity;
}
