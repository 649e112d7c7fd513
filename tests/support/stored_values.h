#pragma once
#include <windows.h>

#include <string>

// The text of a value below the program's settings key exactly as the registry holds it, its
// terminating zero left off; "(none)" when it is missing.
std::wstring StoredText(const std::wstring& name);

// The text of a menu's item by its command identifier, as the menu shows it (with its '&').
std::wstring MenuText(HMENU menu, UINT command);

// Writes bytes into a new file at path and gives the path.
std::wstring WriteBytes(const std::wstring& path, const std::string& bytes);

// A book of count short source lines, "line 0" and so on, one display line each.
std::string NumberedLines(int count);

// A 2 by 2 pixel 24-bit bitmap file of one grey.
std::string SmallBitmap();
