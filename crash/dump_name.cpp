#include "crash/dump_name.h"

#include <cstdlib>
#include <cwchar>

namespace {

// The parts of the program's own path; false when the path or a part does not fit.
struct ProgramPath {
    wchar_t drive[3];
    wchar_t directory[256];
    wchar_t name[256];
    wchar_t extension[256];
};

bool SplitProgramPath(ProgramPath& parts)
{
    wchar_t path[260];
    const DWORD length = GetModuleFileNameW(nullptr, path, 260);
    if (length == 0 || length >= 260) return false;
    return _wsplitpath_s(path, parts.drive, 3, parts.directory, 256, parts.name, 256, parts.extension, 256) == 0;
}

}  // namespace

int GetProgramFolder(wchar_t* buffer, int size)
{
    buffer[0] = L'\0';
    ProgramPath parts;
    if (!SplitProgramPath(parts)) return 0;
    if (_wmakepath_s(buffer, size, parts.drive, parts.directory, L"", L"") != 0) {
        buffer[0] = L'\0';
        return 0;
    }
    return 1;
}

int GetProgramName(wchar_t* buffer, int size)
{
    buffer[0] = L'\0';
    ProgramPath parts;
    if (!SplitProgramPath(parts) || wcslen(parts.name) >= static_cast<size_t>(size)) return 0;
    wcscpy(buffer, parts.name);
    return 1;
}

int FormatDumpName(wchar_t* buffer, int size, const wchar_t* folder, const wchar_t* name,
                   const SYSTEMTIME& time, int random)
{
    const int written = _snwprintf(buffer, size, L"%s%s_%04d-%02d-%02d %02d-%02d-%02d(%03d).dmp", folder, name,
                                   time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
                                   random);
    if (written < 0 || written >= size) {
        buffer[0] = L'\0';
        return 0;
    }
    return 1;
}
