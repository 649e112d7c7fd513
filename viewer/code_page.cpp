#include "viewer/code_page.h"

#include <new>

bool SizeText(std::wstring& text, size_t length)
{
    text.clear();
    if (length > text.max_size()) return false;
    try {
        text.resize(length);
    } catch (const std::bad_alloc&) {
        text = std::wstring();
        return false;
    }
    return true;
}

bool ConvertMultiByte(UINT codePage, std::wstring& dest, const char* bytes, int count)
{
    const int length = MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0);
    if (length <= 0) {
        dest.clear();
        return true;
    }
    if (!SizeText(dest, static_cast<size_t>(length))) return false;
    MultiByteToWideChar(codePage, 0, bytes, count, &dest[0], length);
    // A zero-terminated input is measured with its terminator, which is not part of the text.
    if (count < 0 && !dest.empty() && dest.back() == L'\0') dest.pop_back();
    return true;
}

int AnsiBytesToWide(std::wstring& dest, const char* bytes, int count)
{
    ConvertMultiByte(CP_ACP, dest, bytes, count);
    return static_cast<int>(dest.size());
}

std::wstring AnsiToWide(const std::string& text)
{
    std::wstring wide;
    AnsiBytesToWide(wide, text.c_str(), -1);
    return wide;
}

std::string WideToAnsi(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int count = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), count, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), count, &ansi[0], length, nullptr, nullptr);
    return ansi;
}

std::wstring NameOfEntry(const ZipEntryInfo& entry)
{
    if (!entry.utf8Name) return AnsiToWide(entry.name);
    std::wstring wide;
    ConvertMultiByte(CP_UTF8, wide, entry.name, -1);
    return wide;
}
