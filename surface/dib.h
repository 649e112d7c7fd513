#pragma once
#include <windows.h>

#include <cstdint>

#include "platform/owners.h"
#include "surface/pixel_block.h"

// A top-down DIB section with its own memory device context. bitmap, dc and bits are either
// all set (the surface holds a bitmap) or all null. The surface owns the bitmap, the device
// context and the palette; bitmap, dc and palette name them for everyone who draws.
class CDIB {
public:
    CDIB();
    virtual ~CDIB();
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // Gives the surface a bitmap of this size and depth; a surface that already has exactly
    // that size and depth is kept with its pixels. On failure the surface is left empty.
    bool Create(HWND wnd, int width, int height, int bitsPerPixel);
    void ReleaseSurface();
    // Fills the top-left width x height pixels, clipped to the surface (16- and 32-bit only).
    void Fill(int width, int height, COLORREF colour);
    // Fills the whole surface; only 32-bit surfaces are cleared.
    void Clear(COLORREF colour);
    void PutPixel(int x, int y, COLORREF colour);
    // Scales the srcWidth x srcHeight block of src at (srcX, 0) into this surface's block at (0, 0).
    void StretchFrom(const CDIB& src, int srcX, int srcWidth, int srcHeight, int dstWidth, int dstHeight);

    PixelBlock Block() const { return {width, height, stride, bits}; }

    int32_t stride;
    int32_t width;
    int32_t height;
    HBITMAP bitmap;
    HDC dc;
    HPALETTE palette;
    LOGPALETTE* paletteRecord;
    uint8_t bitsPerPixel;
    uint8_t* bits;

private:
    // Makes the memory DC and the DIB section the description gives, and selects one into the other.
    bool MakeBitmap(HWND wnd, const BITMAPINFO& description);
    // Declared in this order so that, as in ReleaseSurface, the device context would go before
    // the bitmap: a bitmap still selected into one cannot be deleted.
    GdiObject<HPALETTE> paletteOwner_;
    GdiObject<HBITMAP> bitmapOwner_;
    MemoryDc dcOwner_;
};
