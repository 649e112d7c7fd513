#include "surface/squeeze.h"

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>

#include "surface/pixel_convert.h"
#include "surface/vector_path.h"

namespace {

int CountClearBits(uint32_t value)
{
    int count = 0;
    for (uint32_t clear = ~value; clear; clear &= clear - 1) ++count;
    return count;
}

// a[i] & b[i] for count pixels of either depth, with vectors: 16 bytes at a time, then bytes.
void AndRows(const uint8_t* a, const uint8_t* b, uint8_t* out, int bytes)
{
    int i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(x, y));
    }
    for (; i < bytes; ++i) out[i] = static_cast<uint8_t>(a[i] & b[i]);
}

// The source columns the destination columns begin to end - 1 read, ANDed `level` times over: entry
// i of the result is the AND of source columns lowest + i to lowest + i + 2^level - 1. Each level
// is made in place from the one before, front to back: every entry is read before it is written.
template <typename Pixel>
const Pixel* Levelled(const Pixel* source, const ColumnRuns& runs, int begin, int end, std::vector<Pixel>& scratch,
                      int& lowest)
{
    lowest = runs.first[begin];
    if (runs.level == 0) return source + lowest;
    const int count = runs.last[end - 1] - lowest + 1;
    // Room past the end for the windows of the shuffles, whose extra samples go unused.
    if (scratch.size() < static_cast<size_t>(count) + 16) scratch.resize(count + 16);
    Pixel* level = scratch.data();
    const Pixel* from = source + lowest;
    for (int l = 0, step = 1; l < runs.level; ++l, step *= 2) {
        AndRows(reinterpret_cast<const uint8_t*>(from), reinterpret_cast<const uint8_t*>(from + step),
                reinterpret_cast<uint8_t*>(level), static_cast<int>(sizeof(Pixel)) * (count - step));
        from = level;
    }
    return level;
}

// Plans the shuffles for pixels of `size` bytes: the most destination pixels per chunk (8, 4 or
// 2, as many as 16 bytes hold) whose samples all lie in a window of 32 bytes; chunks whose window
// runs past the source row are left to the plain loop.
int PlanChunks(ColumnRuns& runs, int size, std::vector<ColumnRuns::Chunk>& chunks)
{
    const int windowPixels = 32 / size;
    for (int perChunk = 16 / size; perChunk >= 2; perChunk /= 2) {
        chunks.clear();
        bool fits = true;
        for (int d0 = 0; d0 + perChunk <= runs.to && fits; d0 += perChunk) {
            ColumnRuns::Chunk chunk{};
            chunk.base = runs.first[d0];
            if (chunk.base + windowPixels > runs.from) break;
            std::fill_n(chunk.firstLow, 16, 0x80);
            std::fill_n(chunk.firstHigh, 16, 0x80);
            std::fill_n(chunk.secondLow, 16, 0x80);
            std::fill_n(chunk.secondHigh, 16, 0x80);
            for (int k = 0; k < perChunk && fits; ++k) {
                const int samples[2] = {runs.first[d0 + k] - chunk.base, runs.second[d0 + k] - chunk.base};
                uint8_t* low[2] = {chunk.firstLow, chunk.secondLow};
                uint8_t* high[2] = {chunk.firstHigh, chunk.secondHigh};
                for (int which = 0; which < 2; ++which) {
                    const int at = samples[which];
                    if (at < 0 || at >= windowPixels) {
                        fits = false;
                        break;
                    }
                    uint8_t* mask = at * size < 16 ? low[which] : high[which];
                    for (int b = 0; b < size; ++b) mask[k * size + b] = static_cast<uint8_t>((at * size) % 16 + b);
                }
            }
            chunks.push_back(chunk);
        }
        if (fits) return perChunk;
    }
    chunks.clear();
    return 0;
}

template <typename Pixel>
__attribute__((target("ssse3"))) inline __m128i ShuffledAnd(const Pixel* level, const ColumnRuns::Chunk& c)
{
    auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    const __m128i low = load(level + c.base), high = load(reinterpret_cast<const uint8_t*>(level + c.base) + 16);
    const __m128i first =
        _mm_or_si128(_mm_shuffle_epi8(low, load(c.firstLow)), _mm_shuffle_epi8(high, load(c.firstHigh)));
    const __m128i second =
        _mm_or_si128(_mm_shuffle_epi8(low, load(c.secondLow)), _mm_shuffle_epi8(high, load(c.secondHigh)));
    return _mm_and_si128(first, second);
}

// Destination columns from begin, when it is a chunk's first, on through the shuffles, as far as
// whole chunks before end go; gives the column where they stopped. out is column begin.
__attribute__((target("ssse3"))) int ShuffleSqueeze16(const uint16_t* level, const ColumnRuns& runs, int begin, int end,
                                                      uint32_t* out)
{
    const int per = runs.perChunk16;
    int c = begin / per;
    if (c * per != begin) return begin;
    for (; (c + 1) * per <= end && c < static_cast<int>(runs.chunks16.size()); ++c) {
        __m128i low, high;
        WidenEight(ShuffledAnd(level, runs.chunks16[c]), low, high);
        uint32_t* at = out + c * per - begin;
        if (per == 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 4), high);
        } else if (per == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), low);
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(at), low);
        }
    }
    return c * per;
}

__attribute__((target("ssse3"))) int ShuffleSqueeze32(const uint32_t* level, const ColumnRuns& runs, int begin, int end,
                                                      uint32_t* out)
{
    const int per = runs.perChunk32;
    int c = begin / per;
    if (c * per != begin) return begin;
    for (; (c + 1) * per <= end && c < static_cast<int>(runs.chunks32.size()); ++c) {
        const __m128i values = ShuffledAnd(level, runs.chunks32[c]);
        uint32_t* at = out + c * per - begin;
        if (per == 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(at), values);
        else _mm_storel_epi64(reinterpret_cast<__m128i*>(at), values);
    }
    return c * per;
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
    runs.perChunk16 = PlanChunks(runs, 2, runs.chunks16);
    runs.perChunk32 = PlanChunks(runs, 4, runs.chunks32);
    return true;
}

// The first destination column at or after begin where a chunk starts, but not past end.
int ChunkStart(int begin, int end, int perChunk) { return std::min(end, (begin + perChunk - 1) / perChunk * perChunk); }

void SqueezeRow(const uint32_t* source, const ColumnRuns& runs, int begin, int end, uint32_t* out)
{
    if (begin >= end) return;
    static std::vector<uint32_t> scratch;
    int lowest = 0;
    const uint32_t* level = Levelled(source, runs, begin, end, scratch, lowest) - lowest;
    const int32_t* first = runs.first.data();
    const int32_t* second = runs.second.data();
    auto plain = [&](int from, int to) {
        for (int d = from; d < to; ++d) out[d - begin] = level[first[d]] & level[second[d]];
    };
    int d = begin;
    if (runs.perChunk32 && UseSsse3()) {
        const int start = ChunkStart(begin, end, runs.perChunk32);
        plain(begin, start);
        d = ShuffleSqueeze32(level, runs, start, end, out + (start - begin));
    }
    plain(d, end);
}

void SqueezeRowWidened(const uint16_t* source, const ColumnRuns& runs, int begin, int end, uint32_t* out)
{
    if (begin >= end) return;
    static std::vector<uint16_t> scratch;
    int lowest = 0;
    const uint16_t* level = Levelled(source, runs, begin, end, scratch, lowest) - lowest;
    const int32_t* first = runs.first.data();
    const int32_t* second = runs.second.data();
    auto plain = [&](int from, int to) {
        for (int d = from; d < to; ++d)
            out[d - begin] = WidenPixel(static_cast<uint16_t>(level[first[d]] & level[second[d]]));
    };
    int d = begin;
    if (runs.perChunk16 && UseSsse3()) {
        const int start = ChunkStart(begin, end, runs.perChunk16);
        plain(begin, start);
        d = ShuffleSqueeze16(level, runs, start, end, out + (start - begin));
    }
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
        __m128i low, high;
        WidenEight(_mm_and_si128(a, b), low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d - begin), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + d - begin + 4), high);
    }
    plain(d, end);
}
