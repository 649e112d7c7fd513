#pragma once
#include <windows.h>

#include "surface/dib.h"

// How a bitmap's pixels came into a surface.
enum class BitmapCopyWay {
    Bits,    // one read of the bitmap's bits, found equal to GetPixel where checked
    Pixels,  // GetPixel, pixel by pixel
};

// The platform's read of a bitmap's bits, GetDIBits; a test passes its own to make it differ.
using ReadBitmapBits = int(WINAPI*)(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT);

// The fast copy is checked against GetPixel at every pixel of the first, middle and last rows
// and columns and at every kBitmapCheckStep-th pixel in reading order.
constexpr int kBitmapCheckStep = 331;

// Copies the bitmap into the whole of a 32-bit surface: each pixel gets the COLORREF that
// GetPixel gives for it in a memory device context, unchanged. The bitmap's bits are read in one
// call and checked against GetPixel; when the read fails, the bitmap is not the surface's size,
// or any checked pixel differs, the copy is made with GetPixel instead. The bitmap must not be
// selected into a device context.
BitmapCopyWay CopyBitmapIntoSurface(HBITMAP bitmap, CDIB& surface, ReadBitmapBits readBits = GetDIBits);

// The copy with GetPixel alone, pixel by pixel over the whole surface.
void CopyBitmapPixelByPixel(HBITMAP bitmap, CDIB& surface);
