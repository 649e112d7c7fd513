#pragma once
#include <emmintrin.h>

#include <cstdint>

// Conversions between 32-bit pixels (blue in the low byte) and X1R5G5B5 pixels, as the platform
// converts when it copies between bitmaps of the two depths (the frames check that at start-up).

// Each channel's top five bits; the top byte of the 32-bit pixel is ignored and bit 15 is 0.
inline uint16_t NarrowPixel(uint32_t p)
{
    return static_cast<uint16_t>(((p >> 3) & 0x1F) | ((p >> 6) & 0x3E0) | ((p >> 9) & 0x7C00));
}

// Each five-bit channel v becomes the byte (v << 3) | (v >> 2); bit 15 is ignored, the top byte is 0.
inline uint32_t WidenPixel(uint16_t v)
{
    const uint32_t b = v & 0x1F, g = (v >> 5) & 0x1F, r = (v >> 10) & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
}

// count pixels of a row each way; in and out may have any alignment.
void NarrowRow(const uint32_t* in, uint16_t* out, int count);
void WidenRow(const uint16_t* in, uint32_t* out, int count);

// Four X1R5G5B5 values, one in each 32-bit lane, widened to 32-bit pixels: every channel's five
// bits go to the top of its byte and their top three again below them.
inline __m128i WidenFour(__m128i v)
{
    auto bits = [&](int mask) { return _mm_and_si128(v, _mm_set1_epi32(mask)); };
    const __m128i blue = _mm_or_si128(_mm_slli_epi32(bits(0x1F), 3), _mm_srli_epi32(bits(0x1C), 2));
    const __m128i green = _mm_or_si128(_mm_slli_epi32(bits(0x3E0), 6), _mm_slli_epi32(bits(0x380), 1));
    const __m128i red = _mm_or_si128(_mm_slli_epi32(bits(0x7C00), 9), _mm_slli_epi32(bits(0x7000), 4));
    return _mm_or_si128(_mm_or_si128(blue, green), red);
}
