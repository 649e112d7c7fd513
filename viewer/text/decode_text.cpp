/*
 * Turns the bytes of a text file into UTF-16. A byte-order mark or signature decides the encoding;
 * without one, a strict check of all the bytes chooses between UTF-8 and the ANSI code page. The
 * same templates serve both kinds of text, each through a small wrapper that sizes the target and
 * gives the room to fill.
 */
#include "viewer/text/decode_text.h"

#include <windows.h>

#include "viewer/code_page.h"

namespace {

// Where a decoded text goes: Size makes it count units long and gives them to be filled, or
// nullptr, with the text empty, when they cannot be held (or count is 0).
struct WideStringText {
    std::wstring& text;
    wchar_t* Size(size_t count) { return SizeText(text, count) && count ? &text[0] : nullptr; }
};
struct SharedText {
    DocumentText& text;
    wchar_t* Size(size_t count) { return text.Resize(count); }
};

template <class Text>
bool CopyUtf16(Text text, const unsigned char* units, uint32_t count, bool bigEndian)
{
    // An odd last byte is dropped: 5 bytes give 2 units.
    const size_t n = count / 2;
    wchar_t* out = text.Size(n);
    // No room counts as a failure only when units were wanted; a file holding just the mark is an
    // empty text.
    if (!out) return n == 0;
    for (size_t i = 0; i < n; ++i) {
        const unsigned first = units[2 * i], second = units[2 * i + 1];
        out[i] = static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return true;
}

// Measures, then converts count bytes of the code page, as ConvertMultiByte does.
template <class Text>
bool Convert(UINT codePage, Text text, const char* bytes, int count)
{
    // MultiByteToWideChar treats a count of 0 as an error, so an empty input is not passed to it.
    const int length = count > 0 ? MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0) : 0;
    if (length <= 0) {
        text.Size(0);
        return true;
    }
    wchar_t* out = text.Size(static_cast<size_t>(length));
    if (!out) return false;
    MultiByteToWideChar(codePage, 0, bytes, count, out, length);
    return true;
}

template <class Text>
bool Decode(const unsigned char* bytes, uint32_t count, Text text)
{
    const char* chars = reinterpret_cast<const char*>(bytes);
    if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return CopyUtf16(text, bytes + 2, count - 2, false);
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return CopyUtf16(text, bytes + 2, count - 2, true);
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return Convert(CP_UTF8, text, chars + 3, static_cast<int>(count - 3));
    // Pure ASCII fails this test, having no multi-byte sequence, and goes to the ANSI code page.
    if (IsPlainUtf8WithMultibyte(bytes, count)) return Convert(CP_UTF8, text, chars, static_cast<int>(count));
    return Convert(CP_ACP, text, chars, static_cast<int>(count));
}

// Length of the UTF-8 sequence starting at p, or 0 when it is not well formed.
uint32_t Utf8SequenceLength(const unsigned char* p, uint32_t left)
{
    const unsigned char lead = p[0];
    uint32_t length;
    unsigned minimum;
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; minimum = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; minimum = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; minimum = 0x10000; }
    else return 0;
    if (left < length) return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
    // for 4. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    unsigned value = lead & (0x7F >> length);
    for (uint32_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (p[k] & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), surrogates and values past the end
    // of Unicode.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsPlainUtf8WithMultibyte(const unsigned char* bytes, uint32_t count)
{
    bool multibyte = false;
    for (uint32_t p = 0; p < count;) {
        const uint32_t length = Utf8SequenceLength(bytes + p, count - p);
        // One malformed or cut-off sequence is enough to reject the whole text.
        if (length == 0) return false;
        multibyte = multibyte || length > 1;
        p += length;
    }
    return multibyte;
}

bool DecodeText(const unsigned char* bytes, uint32_t count, std::wstring& text)
{
    return Decode(bytes, count, WideStringText{text});
}

bool DecodeText(const unsigned char* bytes, uint32_t count, DocumentText& text)
{
    return Decode(bytes, count, SharedText{text});
}
