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

// Eight X1R5G5B5 values, one in each 16-bit lane, widened to eight 32-bit pixels in low (the first
// four) and high: (v << 3) | (v >> 2) of a five-bit v is (v * 33) >> 2.
inline void WidenEight(__m128i v, __m128i& low, __m128i& high)
{
    const __m128i five = _mm_set1_epi16(0x1F), times33 = _mm_set1_epi16(33);
    auto channel = [&](__m128i bits) { return _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(bits, five), times33), 2); };
    const __m128i blue = channel(v), green = channel(_mm_srli_epi16(v, 5)), red = channel(_mm_srli_epi16(v, 10));
    const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
    low = _mm_unpacklo_epi16(blueGreen, red);
    high = _mm_unpackhi_epi16(blueGreen, red);
}
