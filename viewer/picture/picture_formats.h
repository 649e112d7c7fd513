#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

// Which of the platform's decoders turns a format's bytes into pixels (picture_decode.cpp).
enum class PictureDecoder : uint8_t { Ole, Gdiplus };

// A picture format: the extension that names its files, in lower case, and its decoder.
struct PictureFormat {
    const wchar_t* extension;
    PictureDecoder decoder;
};

// The picture formats, one row each. The OLE loader of Windows takes no png, so GDI+ decodes it.
// A picture's type code (PictureEntry::type) is its row's place plus one, so a new format goes at
// the end and the codes of the others stay.
constexpr PictureFormat kPictureFormats[] = {
    {L"jpg", PictureDecoder::Ole},
    {L"png", PictureDecoder::Gdiplus},
    {L"gif", PictureDecoder::Ole},
    {L"bmp", PictureDecoder::Ole},
    {L"wmf", PictureDecoder::Ole},
    {L"emf", PictureDecoder::Ole},
};

constexpr uint8_t kNoPicture = 0;

// The decoder of a type code; a code no row has goes to the OLE loader, which refuses what it
// does not know.
constexpr PictureDecoder PictureDecoderOf(uint8_t type)
{
    return type >= 1 && type <= std::size(kPictureFormats) ? kPictureFormats[type - 1].decoder : PictureDecoder::Ole;
}

// A name is taken for the first format whose extension it ends with, so an extension that ends
// another one, or one with capitals, which no name matches, would hide a format.
constexpr bool ExtensionEndsWith(const wchar_t* text, const wchar_t* ending)
{
    size_t t = 0, e = 0;
    while (text[t]) ++t;
    while (ending[e]) ++e;
    if (e > t) return false;
    for (size_t i = 0; i < e; ++i)
        if (text[t - e + i] != ending[i]) return false;
    return true;
}

constexpr bool PictureFormatsAreSound()
{
    for (const PictureFormat& format : kPictureFormats) {
        if (!format.extension[0]) return false;
        for (const wchar_t* c = format.extension; *c; ++c)
            if (*c >= L'A' && *c <= L'Z') return false;
        for (const PictureFormat& other : kPictureFormats)
            if (&other != &format && ExtensionEndsWith(format.extension, other.extension)) return false;
    }
    return std::size(kPictureFormats) < 256;
}
static_assert(PictureFormatsAreSound(), "extensions are lower case, none ends another, and the codes fit a byte");
