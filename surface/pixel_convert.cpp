#include "surface/pixel_convert.h"

#include <emmintrin.h>

namespace {

// Four 32-bit pixels to their X1R5G5B5 values, one in each 32-bit lane.
inline __m128i NarrowFour(__m128i p)
{
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x1F));
    const __m128i green = _mm_and_si128(_mm_srli_epi32(p, 6), _mm_set1_epi32(0x3E0));
    const __m128i red = _mm_and_si128(_mm_srli_epi32(p, 9), _mm_set1_epi32(0x7C00));
    return _mm_or_si128(_mm_or_si128(blue, green), red);
}

}  // namespace

void NarrowRow(const uint32_t* in, uint16_t* out, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i low = NarrowFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m128i high = NarrowFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4)));
        // Every value is below 0x8000, so the signed pack keeps it unchanged.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(low, high));
    }
    for (; i < count; ++i) out[i] = NarrowPixel(in[i]);
}

void WidenRow(const uint16_t* in, uint32_t* out, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i low, high;
        WidenEight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), high);
    }
    for (; i < count; ++i) out[i] = WidenPixel(in[i]);
}
