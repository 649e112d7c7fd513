#pragma once
#include <windows.h>

#include <string>

// Reads a REG_SZ value below HKEY_CURRENT_USER. size is in and out: in, the buffer size in
// bytes; out, the stored size of the value. Gives 1 when the value was read into the buffer,
// 0 when the key or value is missing, the value is larger than the buffer or not REG_SZ.
int ReadSetting(const wchar_t* subKey, const wchar_t* valueName, DWORD* size, void* buffer);

// Stores text as a REG_SZ value below HKEY_CURRENT_USER, creating the key when needed.
// Gives 1 when the key could be opened or created, 0 otherwise.
int WriteSetting(const wchar_t* subKey, const wchar_t* text, const wchar_t* valueName);

// The text of a value read by ReadSetting: it ends at its first zero or at the end of its
// data, whichever comes first, so a value stored without a terminator is never read past.
std::wstring SettingText(const wchar_t* buffer, DWORD storedBytes, DWORD bufferBytes);
