#pragma once
#include <string>

// A folder of this name below the user's temporary folder, made if it is not there yet.
std::wstring TempFolder(const wchar_t* name);
