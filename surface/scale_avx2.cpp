#include "surface/scale_avx2.h"

#include <immintrin.h>

#define QUILLET_AVX2 __attribute__((target("avx2")))

namespace {

// The two rounding rules of surface/scale_bilinear.cpp's Lerp, on sixteen lanes.
template <bool grey>
QUILLET_AVX2 inline __m256i Lerp(__m256i a, __m256i b, __m256i w)
{
    if (grey) {
        const __m256i d = _mm256_sub_epi16(b, a);
        const __m256i share = _mm256_add_epi16(_mm256_mulhi_epi16(d, w), _mm256_and_si256(d, _mm256_srai_epi16(w, 15)));
        return _mm256_add_epi16(a, share);
    }
    const __m256i rise = _mm256_mulhi_epu16(_mm256_subs_epu16(b, a), w);
    const __m256i fall = _mm256_mulhi_epu16(_mm256_subs_epu16(a, b), w);
    return _mm256_sub_epi16(_mm256_add_epi16(a, rise), fall);
}

QUILLET_AVX2 inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
QUILLET_AVX2 inline void Store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

QUILLET_AVX2 inline void Prefetch(const uint8_t* ahead, int offset)
{
    if (ahead) _mm_prefetch(reinterpret_cast<const char*>(ahead + offset), _MM_HINT_T0);
}

// The pair (p00, p10) of two columns: p00 p00' p10 p10'.
QUILLET_AVX2 inline __m128i Pairs(const uint8_t* row, const int32_t* offset)
{
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offset[0]));
    const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offset[1]));
    return _mm_unpacklo_epi32(first, second);
}

// The low bytes of the pairs of four columns, p00 of each in the low half, p10 in the high half.
QUILLET_AVX2 inline __m128i LowBytePairs(const uint8_t* row, const int32_t* offset)
{
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i first = _mm_and_si128(Pairs(row, offset), low), second = _mm_and_si128(Pairs(row, offset + 2), low);
    const __m128i words = _mm_packs_epi32(first, second);
    return _mm_shuffle_epi32(words, _MM_SHUFFLE(3, 1, 2, 0));
}

QUILLET_AVX2 inline __m256i Join(__m128i low, __m128i high)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

}  // namespace

QUILLET_AVX2 int BlendAcrossAvx2(const uint8_t* row, const int32_t* offset, const uint16_t* weight, int count,
                                 uint16_t* out, const uint8_t* ahead)
{
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        Prefetch(ahead, offset[k]);
        const __m256i pairs = Join(Pairs(row, offset + k), Pairs(row, offset + k + 2));
        Store(out + 4 * k,
              Lerp<false>(_mm256_unpacklo_epi8(pairs, zero), _mm256_unpackhi_epi8(pairs, zero), Load(weight + 4 * k)));
    }
    return k;
}

QUILLET_AVX2 int BlendDownAvx2(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int count, uint8_t* out)
{
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i lowBytes = _mm256_set1_epi32(0x00FFFFFF);
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i first = Lerp<false>(Load(top + 4 * k), Load(bottom + 4 * k), w);
        const __m256i second = Lerp<false>(Load(top + 4 * k + 16), Load(bottom + 4 * k + 16), w);
        // The pack works within halves: pixels 0 1 4 5 | 2 3 6 7, put back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), _MM_SHUFFLE(3, 1, 2, 0));
        Store(out + 4 * k, _mm256_and_si256(packed, lowBytes));
    }
    return k;
}

QUILLET_AVX2 int BlendAcrossGreyAvx2(const uint8_t* row, const int32_t* offset, const uint16_t* weight, int count,
                                     uint16_t* out, const uint8_t* ahead)
{
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        for (int p = 0; p < 16; p += 4) Prefetch(ahead, offset[k + p]);
        const __m128i a = LowBytePairs(row, offset + k), b = LowBytePairs(row, offset + k + 4);
        const __m128i c = LowBytePairs(row, offset + k + 8), d = LowBytePairs(row, offset + k + 12);
        const __m256i first = Join(_mm_unpacklo_epi64(a, b), _mm_unpacklo_epi64(c, d));
        const __m256i second = Join(_mm_unpackhi_epi64(a, b), _mm_unpackhi_epi64(c, d));
        Store(out + k, Lerp<true>(first, second, Load(weight + k)));
    }
    return k;
}

QUILLET_AVX2 int BlendDownGreyAvx2(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int count, uint8_t* out)
{
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i zero = _mm256_setzero_si256();
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        const __m256i values = Lerp<true>(Load(top + k), Load(bottom + k), w);
        // Within each half: v v v 0 for its eight values, the first four in low, the rest in high.
        const __m256i bytes = _mm256_packus_epi16(values, values);
        const __m256i doubled = _mm256_unpacklo_epi8(bytes, bytes), single = _mm256_unpacklo_epi8(bytes, zero);
        const __m256i low = _mm256_unpacklo_epi16(doubled, single), high = _mm256_unpackhi_epi16(doubled, single);
        Store(out + 4 * k, _mm256_permute2x128_si256(low, high, 0x20));
        Store(out + 4 * k + 32, _mm256_permute2x128_si256(low, high, 0x31));
    }
    return k;
}
