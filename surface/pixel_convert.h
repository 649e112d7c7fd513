#pragma once
#include <cstdint>

// Conversions between 32-bit pixels (blue in the low byte) and X1R5G5B5 pixels, as the platform
// converts when it copies between bitmaps of the two depths (the frames check that at start-up).

// Each channel's top five bits; the top byte of the 32-bit pixel is ignored and bit 15 is 0.
inline uint16_t NarrowPixel(uint32_t p)
{
    return static_cast<uint16_t>(((p >> 3) & 0x1F) | ((p >> 6) & 0x3E0) | ((p >> 9) & 0x7C00));
}

// count pixels of a row; in and out may have any alignment.
void NarrowRow(const uint32_t* in, uint16_t* out, int count);
