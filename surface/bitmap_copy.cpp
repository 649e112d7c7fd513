#include "surface/bitmap_copy.h"

#include <cstdint>
#include <initializer_list>

#include "platform/owners.h"

namespace {

uint32_t* Row(const CDIB& s, int y) { return reinterpret_cast<uint32_t*>(s.bits + static_cast<intptr_t>(y) * s.stride); }

void CopyPixels(HDC dc, CDIB& s)
{
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) s.PutPixel(x, y, GetPixel(dc, x, y));
}

// A 32-bit DIB keeps blue in the low byte where a COLORREF keeps red.
void SwapRedAndBlue(CDIB& s)
{
    for (int y = 0; y < s.height; ++y) {
        uint32_t* row = Row(s, y);
        for (int x = 0; x < s.width; ++x) {
            const uint32_t p = row[x];
            row[x] = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
        }
    }
}

// The bitmap's bits as COLORREFs in the surface, in one read; false when it could not be had.
bool ReadBits(HDC dc, HBITMAP bitmap, CDIB& s, ReadBitmapBits readBits)
{
    BITMAP shape{};
    if (!s.bits || s.bitsPerPixel != 32 || !GetObjectW(bitmap, sizeof shape, &shape) || shape.bmWidth != s.width ||
        shape.bmHeight != s.height)
        return false;
    BITMAPINFO description{};
    BITMAPINFOHEADER& header = description.bmiHeader;
    header.biSize = sizeof header;
    header.biWidth = s.width;
    header.biHeight = -s.height;  // negative: the top row first, as in the surface
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    GdiFlush();  // nothing GDI still draws may land in the pixels after they are read
    if (readBits(dc, bitmap, 0, static_cast<UINT>(s.height), s.bits, &description, DIB_RGB_COLORS) != s.height) return false;
    SwapRedAndBlue(s);
    return true;
}

bool SameAsGetPixel(HDC dc, const CDIB& s, int x, int y) { return Row(s, y)[x] == GetPixel(dc, x, y); }

bool MatchesGetPixel(HDC dc, const CDIB& s)
{
    const int w = s.width, h = s.height;
    for (int y : {0, h / 2, h - 1})
        for (int x = 0; x < w; ++x)
            if (!SameAsGetPixel(dc, s, x, y)) return false;
    for (int x : {0, w / 2, w - 1})
        for (int y = 0; y < h; ++y)
            if (!SameAsGetPixel(dc, s, x, y)) return false;
    const long long pixels = static_cast<long long>(w) * h;
    for (long long i = 0; i < pixels; i += kBitmapCheckStep)
        if (!SameAsGetPixel(dc, s, static_cast<int>(i % w), static_cast<int>(i / w))) return false;
    return true;
}

}  // namespace

BitmapCopyWay CopyBitmapIntoSurface(HBITMAP bitmap, CDIB& surface, ReadBitmapBits readBits)
{
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    // The bits are read while the bitmap is in no device context, as GetDIBits asks.
    const bool read = ReadBits(dc.Get(), bitmap, surface, readBits);
    const SelectionGuard selected(dc.Get(), bitmap);
    if (read && MatchesGetPixel(dc.Get(), surface)) return BitmapCopyWay::Bits;
    CopyPixels(dc.Get(), surface);
    return BitmapCopyWay::Pixels;
}

void CopyBitmapPixelByPixel(HBITMAP bitmap, CDIB& surface)
{
    const MemoryDc dc(CreateCompatibleDC(nullptr));
    const SelectionGuard selected(dc.Get(), bitmap);
    CopyPixels(dc.Get(), surface);
}
