#include "surface/scale_bilinear.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "surface/blend_weight.h"
#include "surface/scale_avx2.h"
#include "surface/vector_path.h"

// The positions are a serial float accumulation, so they are worked out once per call into
// tables; after that every pixel is independent. Each destination pixel blends two horizontally
// blended source rows, and a row blended once serves every destination row that samples it. The
// vector code holds each byte in a 16-bit lane (the colour rule's three bytes and the unused top
// byte of every pixel, the grey rule's one low byte) and multiplies by BlendWeight, which
// truncates exactly as the real products do; the columns without a right neighbour go through
// the plain arithmetic instead.

namespace {

// Bounds the tables, which live on the stack; wider destinations are done in strips.
constexpr int kStripColumns = 1024;

// The destination columns of one strip.
struct Columns {
    int count;
    int blended;                           // leading columns whose sample has a right neighbour
    int32_t offset[kStripColumns];         // bytes from the start of a source row to the sample
    float fraction[kStripColumns];         // fx
    uint16_t weight[kStripColumns][4];     // BlendWeight (fx) for each byte of the pixel
    uint16_t greyWeight[kStripColumns];    // the same, once
};

// One source row blended across a strip's columns, four 16-bit lanes per pixel (grey: one).
struct BlendedRow {
    int key;  // which row it holds, and how (RowKey), or -1
    uint16_t lanes[kStripColumns * 4];
};

// The horizontal blend of row r, or for the last row, which has no row below, the row's own
// samples standing in for the lower pair.
int RowKey(int row, bool blended) { return 2 * row + (blended ? 0 : 1); }

inline uint32_t PixelAt(const uint8_t* row, int offset)
{
    uint32_t value;
    std::memcpy(&value, row + offset, 4);
    return value;
}

inline int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// Fractions are single precision; the product with a byte difference is exact in double.
inline int TruncatedShare(float fraction, int difference)
{
    return static_cast<int>(static_cast<double>(fraction) * difference);
}

uint32_t BlendColour(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, float fx, float fy)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int top = Channel(p00, shift) + TruncatedShare(fx, Channel(p10, shift) - Channel(p00, shift));
        const int bottom = Channel(p01, shift) + TruncatedShare(fx, Channel(p11, shift) - Channel(p01, shift));
        out |= static_cast<uint32_t>(top + TruncatedShare(fy, bottom - top)) << shift;
    }
    return out;
}

uint32_t BlendGrey(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, float fx, float fy)
{
    const int a = Channel(p00, 0), b = Channel(p10, 0), c = Channel(p01, 0), d = Channel(p11, 0);
    const int top = static_cast<int>(a + static_cast<double>(fx) * (b - a));
    const int bottom = static_cast<int>(c + static_cast<double>(fx) * (d - c));
    const uint32_t v = static_cast<uint32_t>(static_cast<int>(top + static_cast<double>(fy) * (bottom - top)));
    return v | (v << 8) | (v << 16);
}

// a + f * (b - a) per lane, for lanes of 0..255 and w = BlendWeight (f), rounded as the rule says.
// The colour rule truncates the share, so a falling pair loses floor (f * (a - b)). The grey rule
// truncates the sum, which is never negative, so it adds floor (f * (b - a)) whatever the sign: the
// signed high product gives it, short by (b - a) where w's top bit reads as a sign.
template <bool grey>
inline __m128i Lerp(__m128i a, __m128i b, __m128i w)
{
    if (grey) {
        const __m128i d = _mm_sub_epi16(b, a);
        const __m128i share = _mm_add_epi16(_mm_mulhi_epi16(d, w), _mm_and_si128(d, _mm_srai_epi16(w, 15)));
        return _mm_add_epi16(a, share);
    }
    const __m128i rise = _mm_mulhi_epu16(_mm_subs_epu16(b, a), w);
    const __m128i fall = _mm_mulhi_epu16(_mm_subs_epu16(a, b), w);
    return _mm_sub_epi16(_mm_add_epi16(a, rise), fall);
}

// Packs the blended lanes of four pixels into bytes, with the top byte 0.
inline __m128i Finish(__m128i a, __m128i b)
{
    return _mm_and_si128(_mm_packus_epi16(a, b), _mm_set1_epi32(0x00FFFFFF));
}

// Eight grey values to eight pixels with the value in each of the three low bytes.
inline void StoreGrey(__m128i values, uint8_t* out)
{
    const __m128i bytes = _mm_packus_epi16(values, values);
    const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);                   // v v
    const __m128i single = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());      // v 0
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(doubled, single));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(doubled, single));
}

// The grey rule for one lane outside the vectors: a + floor (f * (b - a)), exact in double.
inline int GreyLerp(int a, int b, uint16_t w) { return a + static_cast<int>(std::floor(w * (b - a) / 65536.0)); }

inline int LowByte(const uint8_t* row, int offset) { return row[offset]; }

// Continues the serial accumulation of x over the strip's count columns.
void FillColumns(Columns& columns, int sourceWidth, float xStep, float& x, int count)
{
    columns.count = count;
    columns.blended = 0;
    for (int k = 0; k < count; ++k) {
        // Accumulated positions can round up to the block's edge on huge blocks; hold them inside.
        const int ix = std::min(static_cast<int>(x), sourceWidth - 1);
        const float fx = x - std::floor(x);
        columns.offset[k] = 4 * ix;
        columns.fraction[k] = fx;
        columns.greyWeight[k] = BlendWeight(fx);
        std::fill_n(columns.weight[k], 4, columns.greyWeight[k]);
        if (ix + 1 < sourceWidth) columns.blended = k + 1;  // positions only grow: a prefix
        x = x + xStep;
    }
}

// The horizontal blends of two columns from their pairs (p00, p10) in one source row.
inline __m128i BlendTwoColumns(const uint8_t* row, const int32_t* offset, const uint16_t* weight)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offset[0]));
    const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offset[1]));
    const __m128i pairs = _mm_unpacklo_epi32(first, second);  // p00, p00', p10, p10'
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight));
    return Lerp<false>(_mm_unpacklo_epi8(pairs, zero), _mm_unpackhi_epi8(pairs, zero), w);
}

// When shrinking, the next destination row samples rows that are not in the cache yet; `ahead`,
// one of them or null, is asked for while this one is worked on, for the hardware prefetcher
// stops at every jump between rows.
inline void Prefetch(const uint8_t* ahead, int offset)
{
    if (ahead) _mm_prefetch(reinterpret_cast<const char*>(ahead + offset), _MM_HINT_T0);
}

// Blends each blended column's pair of one source row under the colour rule.
void BlendAcross(const uint8_t* row, const Columns& columns, uint16_t* out, const uint8_t* ahead)
{
    const int32_t* offset = columns.offset;
    const uint16_t* weight = columns.weight[0];
    const int count = columns.blended;
    int k = UseAvx2() ? BlendAcrossAvx2(row, offset, weight, count, out, ahead) : 0;
    for (; k + 4 <= count; k += 4) {
        Prefetch(ahead, offset[k]);
        const __m128i low = BlendTwoColumns(row, offset + k, weight + 4 * k);
        const __m128i high = BlendTwoColumns(row, offset + k + 2, weight + 4 * k + 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k + 8), high);
    }
    if (k < count) Prefetch(ahead, offset[count - 1]);
    for (; k + 2 <= count; k += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k), BlendTwoColumns(row, offset + k, weight + 4 * k));
    if (k < count) {
        const __m128i pair = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offset[k])), _mm_setzero_si128());
        const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight + 4 * k));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * k), Lerp<false>(pair, _mm_srli_si128(pair, 8), w));
    }
}

// The low bytes of the pairs of four columns: p00 of each in the low half, p10 in the high half.
inline __m128i LowBytePairs(const uint8_t* row, const int32_t* offset)
{
    auto twoColumns = [&](int k) {
        const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offset[k]));
        const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + offset[k + 1]));
        return _mm_and_si128(_mm_unpacklo_epi32(first, second), _mm_set1_epi32(0xFF));  // p00 p00' p10 p10'
    };
    const __m128i words = _mm_packs_epi32(twoColumns(0), twoColumns(2));
    return _mm_shuffle_epi32(words, _MM_SHUFFLE(3, 1, 2, 0));
}

// Blends the low bytes of each blended column's pair of one source row under the grey rule.
void BlendAcrossGrey(const uint8_t* row, const Columns& columns, uint16_t* out, const uint8_t* ahead)
{
    const int32_t* offset = columns.offset;
    const int count = columns.blended;
    int k = UseAvx2() ? BlendAcrossGreyAvx2(row, offset, columns.greyWeight, count, out, ahead) : 0;
    for (; k + 8 <= count; k += 8) {
        Prefetch(ahead, offset[k]);
        Prefetch(ahead, offset[k + 4]);
        const __m128i low = LowBytePairs(row, offset + k), high = LowBytePairs(row, offset + k + 4);
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns.greyWeight + k));
        const __m128i blended = Lerp<true>(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high), w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), blended);
    }
    if (k < count) Prefetch(ahead, offset[count - 1]);
    for (; k < count; ++k)
        out[k] = static_cast<uint16_t>(GreyLerp(LowByte(row, offset[k]), LowByte(row, offset[k] + 4), columns.greyWeight[k]));
}

// The blended columns' own samples p00 of one source row, in lanes.
template <bool grey>
void SpreadSamples(const uint8_t* row, const Columns& columns, uint16_t* out)
{
    for (int k = 0; k < columns.blended; ++k) {
        if (grey) {
            out[k] = static_cast<uint16_t>(LowByte(row, columns.offset[k]));
            continue;
        }
        const __m128i pixel = _mm_cvtsi32_si128(static_cast<int>(PixelAt(row, columns.offset[k])));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * k), _mm_unpacklo_epi8(pixel, _mm_setzero_si128()));
    }
}

// Blends the upper and lower rows into destination pixels for the blended columns, colour rule.
void BlendDown(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int count, uint8_t* out)
{
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    auto lerpAt = [&](int k) {
        return Lerp<false>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * k)),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4 * k)), w);
    };
    int k = UseAvx2() ? BlendDownAvx2(top, bottom, weight, count, out) : 0;
    for (; k + 4 <= count; k += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k), Finish(lerpAt(k), lerpAt(k + 2)));
    for (; k < count; k += 2) {
        // The last one or two columns; for one, the lanes past it are blended but not stored.
        const __m128i pixels = Finish(lerpAt(k), lerpAt(k));
        if (k + 2 <= count) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * k), pixels);
        else {
            const uint32_t value = static_cast<uint32_t>(_mm_cvtsi128_si32(pixels));
            std::memcpy(out + 4 * k, &value, 4);
        }
    }
}

// The same under the grey rule, one lane per pixel.
void BlendDownGrey(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int count, uint8_t* out)
{
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    int k = UseAvx2() ? BlendDownGreyAvx2(top, bottom, weight, count, out) : 0;
    for (; k + 8 <= count; k += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + k));
        StoreGrey(Lerp<true>(a, b, w), out + 4 * k);
    }
    for (; k < count; ++k) {
        const uint32_t value = static_cast<uint32_t>(GreyLerp(top[k], bottom[k], weight)) * 0x010101u;
        std::memcpy(out + 4 * k, &value, 4);
    }
}

// The columns past the blended ones have no right neighbour, so p10 and p11 are p00.
template <bool grey>
void BlendEdgeColumns(const Columns& columns, const uint8_t* row, const uint8_t* below, float fy, uint8_t* out)
{
    for (int k = columns.blended; k < columns.count; ++k) {
        const uint32_t p00 = PixelAt(row, columns.offset[k]);
        const uint32_t p01 = below ? PixelAt(below, columns.offset[k]) : p00;
        const float fx = columns.fraction[k];
        const uint32_t value = grey ? BlendGrey(p00, p00, p01, p00, fx, fy) : BlendColour(p00, p00, p01, p00, fx, fy);
        std::memcpy(out + 4 * k, &value, 4);
    }
}

// Two blended rows are kept, so that destination rows sampling the same source rows, as when
// enlarging, blend them only once.
template <bool grey>
const uint16_t* Fetch(BlendedRow (&rows)[2], int key, int keep, const PixelBlock& src, const Columns& columns,
                      const uint8_t* ahead)
{
    for (BlendedRow& r : rows)
        if (r.key == key) return r.lanes;
    BlendedRow& r = rows[0].key == keep ? rows[1] : rows[0];
    const uint8_t* row = src.bits + static_cast<intptr_t>(key / 2) * src.stride;
    if (key % 2 == 1) SpreadSamples<grey>(row, columns, r.lanes);
    else if (grey) BlendAcrossGrey(row, columns, r.lanes, ahead);
    else BlendAcross(row, columns, r.lanes, ahead);
    r.key = key;
    return r.lanes;
}

// Writes the strip's columns, starting at byte offset `left` of each destination row, row by row.
template <bool grey>
void ScaleStrip(const PixelBlock& src, const PixelBlock& dst, float yStep, const Columns& columns, int left)
{
    BlendedRow rows[2];
    rows[0].key = rows[1].key = -1;
    auto sourceRow = [&](int r) { return src.bits + static_cast<intptr_t>(r) * src.stride; };
    float y = 0.0f;
    for (int j = 0; j < dst.height; ++j) {
        const int iy = std::min(static_cast<int>(y), src.height - 1);
        const float fy = y - std::floor(y);
        const bool hasBelow = iy + 1 < src.height;
        const int topKey = RowKey(iy, true);
        const int bottomKey = hasBelow ? RowKey(iy + 1, true) : RowKey(iy, false);
        // The rows the next destination row samples, when they are not these.
        const int nextIy = std::min(static_cast<int>(y + yStep), src.height - 1);
        auto ahead = [&](int r) { return r > iy + 1 && r < src.height ? sourceRow(r) : nullptr; };
        const uint16_t* top = Fetch<grey>(rows, topKey, bottomKey, src, columns, ahead(nextIy));
        const uint16_t* bottom = Fetch<grey>(rows, bottomKey, topKey, src, columns, ahead(nextIy + 1));

        uint8_t* out = dst.bits + static_cast<intptr_t>(j) * dst.stride + left;
        const uint16_t w = BlendWeight(fy);
        if (grey) BlendDownGrey(top, bottom, w, columns.blended, out);
        else BlendDown(top, bottom, w, columns.blended, out);
        BlendEdgeColumns<grey>(columns, sourceRow(iy), hasBelow ? sourceRow(iy + 1) : nullptr, fy, out);
        y = y + yStep;
    }
}

template <bool grey>
void Scale(const PixelBlock& src, const PixelBlock& dst)
{
    const float xStep = static_cast<float>(src.width) / static_cast<float>(dst.width);
    const float yStep = static_cast<float>(src.height) / static_cast<float>(dst.height);
    Columns columns;
    float x = 0.0f;
    for (int first = 0; first < dst.width; first += kStripColumns) {
        FillColumns(columns, src.width, xStep, x, std::min(kStripColumns, dst.width - first));
        ScaleStrip<grey>(src, dst, yStep, columns, 4 * first);
    }
}

// Between blocks of one size both steps are exactly 1, every position is a whole number and every
// fraction 0: the colour rule gives each pixel's three low bytes and a top byte of 0.
void CopyLowBytes(const PixelBlock& src, const PixelBlock& dst)
{
    const __m128i low = _mm_set1_epi32(0x00FFFFFF);
    for (int j = 0; j < dst.height; ++j) {
        const uint8_t* in = src.bits + static_cast<intptr_t>(j) * src.stride;
        uint8_t* out = dst.bits + static_cast<intptr_t>(j) * dst.stride;
        int i = 0;
        for (; i + 4 <= dst.width; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), _mm_and_si128(p, low));
        }
        for (; i < dst.width; ++i) {
            const uint32_t value = PixelAt(in, 4 * i) & 0x00FFFFFF;
            std::memcpy(out + 4 * i, &value, 4);
        }
    }
}

}  // namespace

void ScaleBilinear(const PixelBlock& src, const PixelBlock& dst, bool grey)
{
    if (dst.width <= 0 || dst.height <= 0) return;
    if (grey) Scale<true>(src, dst);
    else if (src.width == dst.width && src.height == dst.height) CopyLowBytes(src, dst);
    else Scale<false>(src, dst);
}
