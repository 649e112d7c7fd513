#pragma once
#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <string>
#include <vector>

// The pictures the picture benches turn through: scanned pages of 3000 x 4500, and a tiny
// bitmap that costs nothing to decode.

constexpr int kScanWidth = 3000, kScanHeight = 4500;

// A scanned page stand-in, a JPEG of smooth shading with fine texture, which it keeps at a typical
// size; seed makes each page differ.
inline bool WriteScanJpeg(const std::wstring& path, int seed)
{
    namespace gp = Gdiplus::DllExports;
    const CLSID jpegEncoder = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    const int stride = kScanWidth * 3;
    std::vector<BYTE> pixels(static_cast<size_t>(stride) * kScanHeight);
    for (int y = 0; y < kScanHeight; ++y) {
        BYTE* row = &pixels[static_cast<size_t>(y) * stride];
        for (int x = 0; x < kScanWidth; ++x) {
            const int texture = ((x * 7 + y * 13 + seed) ^ (x * y / 97)) & 31;
            row[3 * x] = static_cast<BYTE>(x * 200 / kScanWidth + texture);
            row[3 * x + 1] = static_cast<BYTE>(y * 200 / kScanHeight + texture);
            row[3 * x + 2] = static_cast<BYTE>(((x / 150 + y / 150 + seed) % 2) * 180 + texture);
        }
    }
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromScan0(kScanWidth, kScanHeight, stride, PixelFormat24bppRGB, pixels.data(), &bitmap) !=
        Gdiplus::Ok)
        return false;
    const bool saved = gp::GdipSaveImageToFile(bitmap, path.c_str(), &jpegEncoder, nullptr) == Gdiplus::Ok;
    gp::GdipDisposeImage(bitmap);
    return saved;
}

// An 8x8 24-bit bitmap file, all grey.
inline std::vector<unsigned char> TinyBitmap()
{
    constexpr int side = 8, rowBytes = side * 3, pixelBytes = rowBytes * side;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + pixelBytes;
    info.biSize = sizeof info;
    info.biWidth = info.biHeight = side;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::vector<unsigned char> bytes(file.bfSize, 0x80);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    return bytes;
}
