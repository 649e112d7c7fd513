#include "viewer/frame_rules.h"

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "surface/dib.h"
#include "surface/pixel_convert.h"

namespace {

uint32_t* Row32(const CDIB& s, int y) { return reinterpret_cast<uint32_t*>(s.bits + static_cast<intptr_t>(y) * s.stride); }
uint16_t* Row16(const CDIB& s, int y) { return reinterpret_cast<uint16_t*>(s.bits + static_cast<intptr_t>(y) * s.stride); }

// The probes are made for the screen, like every surface the frames are made of.
bool Make(CDIB& s, int width, int height, int bitsPerPixel)
{
    return s.Create(nullptr, width, height, bitsPerPixel) && s.bits;
}

void FillRandom(CDIB& s, uint32_t seed)
{
    std::mt19937 random(seed);
    for (int y = 0; y < s.height; ++y) {
        if (s.bitsPerPixel == 32) {
            for (int x = 0; x < s.width; ++x) Row32(s, y)[x] = random();
        } else {
            for (int x = 0; x < s.width; ++x) Row16(s, y)[x] = static_cast<uint16_t>(random());
        }
    }
}

bool Stretch(CDIB& to, int width, int height, const CDIB& from)
{
    const bool done = StretchBlt(to.dc, 0, 0, width, height, from.dc, 0, 0, from.width, from.height, SRCCOPY);
    GdiFlush();
    return done;
}

// Every value of each channel, in many combinations, with every top byte.
bool NarrowingHolds()
{
    CDIB wide, narrow;
    if (!Make(wide, 256, 16, 32) || !Make(narrow, 256, 16, 16)) return false;
    for (int i = 0; i < 4096; ++i) {
        const uint32_t b = i & 0xFF, g = (i * 37 + 11) & 0xFF, r = (i * 101 + 53) & 0xFF, top = (i * 13) & 0xFF;
        Row32(wide, i / 256)[i % 256] = top << 24 | r << 16 | g << 8 | b;
    }
    if (!BitBlt(narrow.dc, 0, 0, 256, 16, wide.dc, 0, 0, SRCCOPY)) return false;
    GdiFlush();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            if (Row16(narrow, y)[x] != NarrowPixel(Row32(wide, y)[x])) return false;
    return true;
}

bool WideningHolds()
{
    CDIB narrow, wide;
    if (!Make(narrow, 256, 256, 16) || !Make(wide, 256, 256, 32)) return false;
    for (int v = 0; v < 65536; ++v) Row16(narrow, v / 256)[v % 256] = static_cast<uint16_t>(v);
    if (!Stretch(wide, 256, 256, narrow)) return false;
    for (int v = 0; v < 65536; ++v)
        if (Row32(wide, v / 256)[v % 256] != WidenPixel(static_cast<uint16_t>(v))) return false;
    return true;
}

bool SameSizeCopyHolds()
{
    CDIB from, to;
    if (!Make(from, 253, 9, 32) || !Make(to, 253, 9, 32)) return false;
    FillRandom(from, 1);
    FillRandom(to, 2);
    if (!Stretch(to, 253, 9, from)) return false;
    for (int y = 0; y < 9; ++y)
        if (std::memcmp(Row32(to, y), Row32(from, y), 4 * 253) != 0) return false;
    return true;
}

bool EmptyFoldHolds()
{
    for (int depth : {32, 16}) {
        CDIB from, to, before;
        if (!Make(from, 40, 5, depth) || !Make(to, 40, 5, 32) || !Make(before, 40, 5, 32)) return false;
        FillRandom(from, 3);
        FillRandom(to, 4);
        std::memcpy(before.bits, to.bits, static_cast<size_t>(to.stride) * to.height);
        StretchBlt(to.dc, 20, 0, 0, 5, from.dc, 0, 0, 40, 5, SRCCOPY);
        GdiFlush();
        if (std::memcmp(before.bits, to.bits, static_cast<size_t>(to.stride) * to.height) != 0) return false;
    }
    return true;
}

// The runs the platform's squeeze of the marker row tells; null when it tells none.
std::unique_ptr<ColumnRuns> ReadRuns(int from, int to)
{
    CDIB markers, squeezed;
    if (!Make(markers, from, 1, 32) || !Make(squeezed, to, 1, 32)) return nullptr;
    FillMarkerRow(Row32(markers, 0), from);
    if (!Stretch(squeezed, to, 1, markers)) return nullptr;
    auto runs = std::make_unique<ColumnRuns>();
    if (!ReadRunsFromMarkers(Row32(squeezed, 0), from, to, *runs)) return nullptr;
    return runs;
}

// The platform's squeeze of random rows of both depths against the runs.
bool SqueezeMatches(const ColumnRuns& runs, int rows)
{
    std::vector<uint32_t> ours(runs.to);
    for (int depth : {32, 16}) {
        CDIB from, to;
        if (!Make(from, runs.from, rows, depth) || !Make(to, runs.to, rows, 32)) return false;
        FillRandom(from, static_cast<uint32_t>(runs.from * 7919 + runs.to * 31 + rows + depth));
        if (!Stretch(to, runs.to, rows, from)) return false;
        for (int y = 0; y < rows; ++y) {
            if (depth == 32) SqueezeRow(Row32(from, y), runs, 0, runs.to, ours.data());
            else SqueezeRowWidened(Row16(from, y), runs, 0, runs.to, ours.data());
            if (std::memcmp(ours.data(), Row32(to, y), 4 * static_cast<size_t>(runs.to)) != 0) return false;
        }
    }
    return true;
}

std::unique_ptr<ColumnRuns> LearnSqueeze(int from, int to)
{
    std::unique_ptr<ColumnRuns> runs = ReadRuns(from, to);
    if (!runs || !SqueezeMatches(*runs, 8)) return nullptr;
    return runs;
}

// A small squeeze at this height, row for row: that rows keep their order and number when the
// height stays, whatever the widths.
bool RowsKept(int height)
{
    const std::unique_ptr<ColumnRuns> runs = ReadRuns(11, 7);
    return runs && SqueezeMatches(*runs, height);
}

// What was learned, newest last; a few window sizes' worth of folds.
struct Learned {
    int from, to;
    std::unique_ptr<ColumnRuns> runs;  // null: the platform squeezes this pair some other way
};

constexpr size_t kKeptSqueezes = 32;
constexpr size_t kKeptHeights = 8;

}  // namespace

const FrameRules& PlatformFrameRules()
{
    static const FrameRules rules = [] {
        FrameRules r;
        r.narrowing = NarrowingHolds();
        r.widening = WideningHolds();
        r.sameSizeCopy = SameSizeCopyHolds();
        r.emptyFold = EmptyFoldHolds();
        return r;
    }();
    return rules;
}

const ColumnRuns* PlatformSqueeze(int from, int to, int height)
{
    static std::vector<Learned> squeezes;
    static std::vector<std::pair<int, bool>> heights;
    if (from <= 0 || to <= 0 || to >= from || height <= 0) return nullptr;

    bool rowsKept = false, knownHeight = false;
    for (const auto& h : heights)
        if (h.first == height) rowsKept = h.second, knownHeight = true;
    if (!knownHeight) {
        if (heights.size() == kKeptHeights) heights.erase(heights.begin());
        rowsKept = RowsKept(height);
        heights.emplace_back(height, rowsKept);
    }
    if (!rowsKept) return nullptr;

    for (const Learned& l : squeezes)
        if (l.from == from && l.to == to) return l.runs.get();
    if (squeezes.size() == kKeptSqueezes) squeezes.erase(squeezes.begin());
    squeezes.push_back({from, to, LearnSqueeze(from, to)});
    return squeezes.back().runs.get();
}
