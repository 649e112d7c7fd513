#include <windows.h>

#include "viewer/picture/viewer_picture.h"
#include "viewer/text/decode_text.h"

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
