#include "tests/support/temp_folder.h"

#include <windows.h>

std::wstring TempFolder(const wchar_t* name)
{
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, path);
    std::wstring folder = std::wstring(path) + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}
