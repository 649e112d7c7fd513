#include "platform/whole_file.h"

#include "platform/owners.h"

WholeFileResult ReadFileWhole(const wchar_t* path, const WholeFileRules& rules,
                              const std::function<uint8_t*(uint32_t size)>& room, uint32_t* count)
{
    *count = 0;
    const FileHandle file(CreateFileW(path, GENERIC_READ, rules.sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr));
    if (!file) return WholeFileResult::NotOpened;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || static_cast<uint64_t>(size.QuadPart) > rules.largest ||
        size.QuadPart > MAXDWORD)
        return WholeFileResult::TooLarge;
    const DWORD wanted = static_cast<DWORD>(size.QuadPart);
    uint8_t* buffer = room(wanted);
    if (!buffer) return WholeFileResult::NoRoom;
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, wanted, &read, nullptr)) return WholeFileResult::ReadFailed;
    if (rules.shortReadFails && read != wanted) return WholeFileResult::ReadFailed;
    *count = read;
    return WholeFileResult::Read;
}
