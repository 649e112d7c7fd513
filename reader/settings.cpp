#include "reader/settings.h"

#include <cwchar>

#include "platform/owners.h"

int ReadSetting(const wchar_t* subKey, const wchar_t* valueName, DWORD* size, void* buffer)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return 0;
    const RegistryKey key(opened);

    const DWORD bufferSize = *size;
    DWORD type = 0;
    DWORD storedSize = 0;
    const LONG probe = RegQueryValueExW(key.Get(), valueName, nullptr, &type, nullptr, &storedSize);
    *size = storedSize;
    if (probe != ERROR_SUCCESS || storedSize > bufferSize || type != REG_SZ) return 0;

    DWORD readSize = bufferSize;
    if (RegQueryValueExW(key.Get(), valueName, nullptr, &type, static_cast<BYTE*>(buffer), &readSize) != ERROR_SUCCESS)
        return 0;
    *size = readSize;
    return 1;
}

int WriteSetting(const wchar_t* subKey, const wchar_t* text, const wchar_t* valueName)
{
    HKEY created = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, const_cast<wchar_t*>(L""), REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &created, nullptr) != ERROR_SUCCESS)
        return 0;
    const RegistryKey key(created);
    const DWORD bytes = static_cast<DWORD>(2 * (std::wcslen(text) + 1));
    RegSetValueExW(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
    return 1;
}

std::wstring SettingText(const wchar_t* buffer, DWORD storedBytes, DWORD bufferBytes)
{
    const DWORD bytes = storedBytes < bufferBytes ? storedBytes : bufferBytes;
    return std::wstring(buffer, wcsnlen(buffer, bytes / sizeof(wchar_t)));
}
