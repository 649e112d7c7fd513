#include "tests/support/stored_values.h"

#include "reader/reader.h"

std::wstring StoredText(const std::wstring& name)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return L"(none)";
    wchar_t buffer[1024] = L"";
    DWORD type = 0, bytes = sizeof buffer;
    const LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return L"(none)";
    std::wstring text(buffer, bytes / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

std::wstring MenuText(HMENU menu, UINT command)
{
    wchar_t text[256] = L"";
    GetMenuStringW(menu, command, text, 256, MF_BYCOMMAND);
    return text;
}

std::wstring WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

std::string SmallBitmap()
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    const DWORD pixelBytes = 2 * 8;  // two rows of 6 bytes, each padded to 8
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;
    info.biSize = sizeof info;
    info.biWidth = info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    bytes.append(pixelBytes, '\x80');
    return bytes;
}
