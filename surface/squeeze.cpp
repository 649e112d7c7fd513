#include "surface/squeeze.h"

#include <emmintrin.h>

#include <algorithm>

#include "surface/pixel_convert.h"

namespace {

int CountClearBits(uint32_t value)
{
    int count = 0;
    for (uint32_t clear = ~value; clear; clear &= clear - 1) ++count;
    return count;
}

// The source columns the destination columns begin to end - 1 read, ANDed `level` times over: entry
// i of the result is the AND of source columns lowest + i to lowest + i + 2^level - 1.
template <typename Pixel>
const Pixel* Levelled(const Pixel* source, const ColumnRuns& runs, int begin, int end, std::vector<Pixel>& scratch,
                      int& lowest)
{
    lowest = runs.first[begin];
    if (runs.level == 0) return source + lowest;
    const int count = runs.last[end - 1] - lowest + 1;
    scratch.assign(source + lowest, source + lowest + count);
    for (int step = 1, l = 0; l < runs.level; ++l, step *= 2)
        for (int i = 0; i + step < count; ++i) scratch[i] = static_cast<Pixel>(scratch[i] & scratch[i + step]);
    return scratch.data();
}

}  // namespace

void FillMarkerRow(uint32_t* row, int from)
{
    for (int s = 0; s < from; ++s) row[s] = ~(1u << (s % 32));
}

bool ReadRunsFromMarkers(const uint32_t* squeezed, int from, int to, ColumnRuns& runs)
{
    if (to <= 0 || to > from) return false;
    runs.from = from;
    runs.to = to;
    runs.first.assign(to, 0);
    runs.last.assign(to, 0);
    int next = 0, shortest = 32, longest = 0;
    for (int d = 0; d < to; ++d) {
        const int count = CountClearBits(squeezed[d]);
        if (count == 0 || count >= 32) return false;
        // The clear bits must be exactly those of the columns next .. next + count - 1.
        uint32_t expected = ~0u;
        for (int s = next; s < next + count; ++s) expected &= ~(1u << (s % 32));
        if (squeezed[d] != expected) return false;
        runs.first[d] = next;
        runs.last[d] = next + count - 1;
        shortest = std::min(shortest, count);
        longest = std::max(longest, count);
        next += count;
    }
    if (next != from) return false;
    runs.level = 0;
    while ((2 << runs.level) <= shortest) ++runs.level;
    if (longest > (2 << runs.level)) return false;
    runs.second.resize(to);
    for (int d = 0; d < to; ++d) runs.second[d] = runs.last[d] - (1 << runs.level) + 1;
    return true;
}

void SqueezeRow(const uint32_t* source, const ColumnRuns& runs, int begin, int end, uint32_t* out)
{
    if (begin >= end) return;
    static std::vector<uint32_t> scratch;
    int lowest = 0;
    const uint32_t* level = Levelled(source, runs, begin, end, scratch, lowest);
    const int32_t* first = runs.first.data();
    const int32_t* second = runs.second.data();
    for (int d = begin; d < end; ++d) out[d - begin] = level[first[d] - lowest] & level[second[d] - lowest];
}

void SqueezeRowWidened(const uint16_t* source, const ColumnRuns& runs, int begin, int end, uint32_t* out)
{
    if (begin >= end) return;
    static std::vector<uint16_t> scratch;
    int lowest = 0;
    const uint16_t* level = Levelled(source, runs, begin, end, scratch, lowest) - lowest;
    const int32_t* first = runs.first.data();
    const int32_t* second = runs.second.data();
    const __m128i zero = _mm_setzero_si128();
    int d = begin;
    for (; d + 8 <= end; d += 8) {
        // Eight samples of each of the two runs gathered into the lanes of a vector.
        __m128i a = _mm_cvtsi32_si128(level[first[d]]), b = _mm_cvtsi32_si128(level[second[d]]);
        a = _mm_insert_epi16(a, level[first[d + 1]], 1);
        b = _mm_insert_epi16(b, level[second[d + 1]], 1);
        a = _mm_insert_epi16(a, level[first[d + 2]], 2);
        b = _mm_insert_epi16(b, level[second[d + 2]], 2);
        a = _mm_insert_epi16(a, level[first[d + 3]], 3);
        b = _mm_insert_epi16(b, level[second[d + 3]], 3);
        a = _mm_insert_epi16(a, level[first[d + 4]], 4);
        b = _mm_insert_epi16(b, level[second[d + 4]], 4);
        a = _mm_insert_epi16(a, level[first[d + 5]], 5);
        b = _mm_insert_epi16(b, level[second[d + 5]], 5);
        a = _mm_insert_epi16(a, level[first[d + 6]], 6);
        b = _mm_insert_epi16(b, level[second[d + 6]], 6);
        a = _mm_insert_epi16(a, level[first[d + 7]], 7);
        b = _mm_insert_epi16(b, level[second[d + 7]], 7);
        const __m128i values = _mm_and_si128(a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d - begin), WidenFour(_mm_unpacklo_epi16(values, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d - begin + 4), WidenFour(_mm_unpackhi_epi16(values, zero)));
    }
    for (; d < end; ++d) out[d - begin] = WidenPixel(static_cast<uint16_t>(level[first[d]] & level[second[d]]));
}
