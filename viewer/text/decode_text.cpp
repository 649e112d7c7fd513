#include "viewer/text/decode_text.h"

#include <windows.h>

#include "viewer/code_page.h"

namespace {

bool CopyUtf16(std::wstring& text, const unsigned char* units, uint32_t count, bool bigEndian)
{
    const size_t n = count / 2;
    if (!SizeText(text, n)) return false;
    for (size_t i = 0; i < n; ++i) {
        const unsigned first = units[2 * i], second = units[2 * i + 1];
        text[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return true;
}

// Length of the UTF-8 sequence starting at p, or 0 when it is not well formed.
uint32_t Utf8SequenceLength(const unsigned char* p, uint32_t left)
{
    const unsigned char lead = p[0];
    uint32_t length;
    unsigned minimum;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; minimum = 0x10000; }
    else return 0;
    if (left < length) return 0;
    unsigned value = lead & (0x7F >> length);
    for (uint32_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (p[k] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsPlainUtf8WithMultibyte(const unsigned char* bytes, uint32_t count)
{
    bool multibyte = false;
    for (uint32_t p = 0; p < count;) {
        const uint32_t length = Utf8SequenceLength(bytes + p, count - p);
        if (length == 0) return false;
        multibyte = multibyte || length > 1;
        p += length;
    }
    return multibyte;
}

bool DecodeText(const unsigned char* bytes, uint32_t count, std::wstring& text)
{
    const char* chars = reinterpret_cast<const char*>(bytes);
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return CopyUtf16(text, bytes + 2, count - 2, false);
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return CopyUtf16(text, bytes + 2, count - 2, true);
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return ConvertMultiByte(CP_UTF8, text, chars + 3, static_cast<int>(count - 3));
    if (IsPlainUtf8WithMultibyte(bytes, count)) return ConvertMultiByte(CP_UTF8, text, chars, static_cast<int>(count));
    return ConvertMultiByte(CP_ACP, text, chars, static_cast<int>(count));
}
