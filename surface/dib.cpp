#include "surface/dib.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/owners.h"
#include "surface/scale_bilinear.h"

namespace {

constexpr int kPaletteEntries = 256;
constexpr size_t kDescriptionSize = sizeof(BITMAPINFOHEADER) + kPaletteEntries * sizeof(RGBQUAD);

int BytesPerPixel(int bitsPerPixel) { return bitsPerPixel / 8; }

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// A top-down bitmap of width x height: the top row comes first in memory.
void DescribeTopDown(BITMAPINFOHEADER& header, int width, int height, int bitsPerPixel, int stride)
{
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride) * static_cast<DWORD>(height);
}

}  // namespace

CDIB::CDIB()
    : stride(0), width(0), height(0), bitmap(nullptr), dc(nullptr), palette(nullptr),
      paletteRecord(nullptr), bitsPerPixel(0), bits(nullptr)
{
    const size_t recordSize = sizeof(LOGPALETTE) + (kPaletteEntries - 1) * sizeof(PALETTEENTRY);
    paletteRecord = static_cast<LOGPALETTE*>(std::malloc(recordSize));
    if (paletteRecord) {
        paletteRecord->palVersion = 0x300;
        paletteRecord->palNumEntries = kPaletteEntries;
    }
}

CDIB::~CDIB()
{
    ReleaseSurface();
    std::free(paletteRecord);
}

void CDIB::ReleaseSurface()
{
    // The device context goes first: a bitmap still selected into one cannot be deleted.
    dcOwner_.Reset();
    dc = nullptr;
    bitmapOwner_.Reset();
    bitmap = nullptr;
    paletteOwner_.Reset();
    palette = nullptr;
    bits = nullptr;
}

bool CDIB::Create(HWND wnd, int newWidth, int newHeight, int newBitsPerPixel)
{
    if (bits && width == newWidth && height == newHeight && bitsPerPixel == newBitsPerPixel) return true;
    ReleaseSurface();

    const std::unique_ptr<BITMAPINFO, FreeBlock> description(static_cast<BITMAPINFO*>(std::calloc(1, kDescriptionSize)));
    if (!description) return false;
    bitsPerPixel = static_cast<uint8_t>(newBitsPerPixel);
    if (newBitsPerPixel == 8) {
        MessageBoxW(nullptr, L"16비트칼라전용", L"", MB_ICONERROR);
        return false;
    }
    stride = (newWidth * BytesPerPixel(newBitsPerPixel) + 3) & ~3;
    width = newWidth;
    height = newHeight;

    DescribeTopDown(description->bmiHeader, width, height, newBitsPerPixel, stride);
    return MakeBitmap(wnd, *description);
}

bool CDIB::MakeBitmap(HWND wnd, const BITMAPINFO& description)
{
    // The owners take each handle as it is made, so that a failure half-way leaves nothing behind;
    // dc, bitmap and bits are set only together.
    bool ok = false;
    void* pixels = nullptr;
    const WindowDc windowDc(wnd);
    dcOwner_.Attach(CreateCompatibleDC(windowDc.Get()));
    if (dcOwner_) {
        bitmapOwner_.Attach(CreateDIBSection(windowDc.Get(), &description, DIB_RGB_COLORS, &pixels, nullptr, 0));
        ok = bitmapOwner_ && SelectObject(dcOwner_.Get(), bitmapOwner_.Get()) && pixels;
    }
    if (!ok) {
        ReleaseSurface();
        return false;
    }
    dc = dcOwner_.Get();
    bitmap = bitmapOwner_.Get();
    bits = static_cast<uint8_t*>(pixels);
    return true;
}

void CDIB::Fill(int fillWidth, int fillHeight, COLORREF colour)
{
    if (!bits) return;
    const int w = fillWidth < width ? fillWidth : width;
    const int h = fillHeight < height ? fillHeight : height;
    if (h <= 0 || w <= 0) return;

    if (bitsPerPixel == 32) {
        auto* top = reinterpret_cast<uint32_t*>(bits);
        for (int x = 0; x < w; ++x) top[x] = colour;
        for (int y = 1; y < h; ++y) std::memcpy(bits + static_cast<intptr_t>(y) * stride, top, 4 * static_cast<size_t>(w));
    } else if (bitsPerPixel == 16) {
        const unsigned r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
        const uint16_t v = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(bits + static_cast<intptr_t>(y) * stride);
            for (int x = 0; x < w; ++x) row[x] = v;
        }
    }
}

void CDIB::Clear(COLORREF colour)
{
    if (bits && bitsPerPixel == 32) Fill(width, height, colour);
}

void CDIB::PutPixel(int x, int y, COLORREF colour)
{
    if (!bits || bitsPerPixel != 32 || x < 0 || x >= width || y < 0 || y >= height) return;
    std::memcpy(bits + static_cast<intptr_t>(y) * stride + 4 * x, &colour, 4);
}

void CDIB::StretchFrom(const CDIB& src, int srcX, int srcWidth, int srcHeight, int dstWidth, int dstHeight)
{
    if (!src.bits || !bits) return;
    const PixelBlock from{srcWidth, srcHeight, src.stride, src.bits + 4 * srcX};
    const PixelBlock to{dstWidth, dstHeight, stride, bits};
    ScaleBilinear(from, to, false);
}
