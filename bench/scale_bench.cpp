// Measures the scaler on the two sizes that matter (a big picture into a half window, a page into
// a half of a full-HD window) against memcpy of the same bytes and the plain scalar reference.
// They are timed in interleaved rounds. Every timed run starts with cold caches: a 4 MB destination
// and its copy fit in the last-level cache, and a memcpy that never leaves the cache is no measure
// of the memory traffic of a render.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "bench/reference_scaler.h"
#include "bench/timing.h"
#include "surface/scale_bilinear.h"
#include "surface/vector_path.h"

namespace {

struct Buffer {
    Buffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    PixelBlock Block() { return {width, height, 4 * width, reinterpret_cast<uint8_t*>(pixels.data())}; }
    size_t Bytes() const { return pixels.size() * 4; }
    int width, height;
    std::vector<uint32_t> pixels;
};

// Well beyond the last-level cache of the machines we measure on (32 MB here).
std::vector<uint8_t>& Sweep()
{
    static std::vector<uint8_t> sweep(96u << 20, 1);
    return sweep;
}

// Reads the sweep, so that the caches hold clean lines of it and nothing of the measured buffers;
// the timed work then pays for its own misses and for no one else's write-backs.
void EvictCaches()
{
    const std::vector<uint8_t>& sweep = Sweep();
    unsigned sum = 0;
    for (size_t k = 0; k < sweep.size(); k += 64) sum += sweep[k];
    static volatile unsigned sink;
    sink = sum;
}

double ColdMs(const std::function<void()>& work)
{
    EvictCaches();
    return TimeMs(work);
}

// Times memcpy, the reference and the scaler on both vector paths in interleaved rounds, each run
// with cold caches, and prints the medians of the times and of each round's ratios. Both paths
// are timed in the same rounds against the same reference run, which comes first in a round.
void Row(const char* name, int sw, int sh, int dw, int dh, bool copySource, bool grey, int rounds)
{
    Buffer src(sw, sh), dst(dw, dh), reference(dw, dh);
    std::mt19937 random(1);
    for (uint32_t& p : src.pixels) p = random();
    std::vector<uint8_t> copy(copySource ? src.Bytes() : dst.Bytes());
    const uint8_t* copyFrom = copySource ? reinterpret_cast<uint8_t*>(src.pixels.data())
                                         : reinterpret_cast<uint8_t*>(dst.pixels.data());
    const VectorPath paths[2] = {VectorPath::Widest, VectorPath::Sse2Only};
    // One untimed run of each first touches the pages.
    std::memcpy(copy.data(), copyFrom, copy.size());
    ReferenceScaleBilinear(src.Block(), reference.Block(), grey);
    bool same[2];
    for (int p = 0; p < 2; ++p) {
        UseVectorPath(paths[p]);
        std::fill(dst.pixels.begin(), dst.pixels.end(), 0u);
        ScaleBilinear(src.Block(), dst.Block(), grey);
        same[p] = dst.pixels == reference.pixels;
    }
    std::vector<double> memcpyMs, referenceMs, scaleMs[2], perMemcpy[2], speedUp[2];
    for (int round = 0; round < rounds; ++round) {
        memcpyMs.push_back(ColdMs([&] { std::memcpy(copy.data(), copyFrom, copy.size()); }));
        referenceMs.push_back(ColdMs([&] { ReferenceScaleBilinear(src.Block(), reference.Block(), grey); }));
        for (int p = 1; p >= 0; --p) {
            UseVectorPath(paths[p]);
            scaleMs[p].push_back(ColdMs([&] { ScaleBilinear(src.Block(), dst.Block(), grey); }));
            perMemcpy[p].push_back(scaleMs[p].back() / memcpyMs.back());
            speedUp[p].push_back(referenceMs.back() / scaleMs[p].back());
        }
    }
    UseVectorPath(VectorPath::Widest);
    const char* widest = UseAvx2() ? "AVX2" : "SSE2";
    for (int p = 0; p < 2; ++p)
        std::printf("| %-22s | %-6s | %-4s | %9.2f | %9.2f | %9.2f | %7.2fx | %7.2fx (%.2f-%.2f) | %-9s |\n", name,
                    grey ? "grey" : "colour", p == 0 ? widest : "SSE2", Median(scaleMs[p]), Median(referenceMs),
                    Median(memcpyMs), Median(perMemcpy[p]), Median(speedUp[p]),
                    *std::min_element(speedUp[p].begin(), speedUp[p].end()),
                    *std::max_element(speedUp[p].begin(), speedUp[p].end()), same[p] ? "identical" : "DIFFERENT");
}

}  // namespace

int main()
{
    std::printf("| case                   | rule   | path | scale ms  | ref ms    | memcpy ms | /memcpy  | ref/scale (range) | pixels    |\n");
    std::printf("|------------------------|--------|------|-----------|-----------|-----------|----------|-------------------|-----------|\n");
    for (bool grey : {false, true}) {
        Row("3000x4500 -> 720x1080", 3000, 4500, 720, 1080, true, grey, 9);
        Row("500x700 -> 960x1080", 500, 700, 960, 1080, false, grey, 9);
    }
    std::printf("medians of 9 interleaved rounds; memcpy copies the source (3000x4500) or the destination (500x700); caches "
                "are emptied before every run; the path is the widest the processor has (AVX2 where it has it) or SSE2 alone. Goals: "
                "grey downscale ref/scale >= 4x; colour 500x700 /memcpy <= 2x.\n");
    return 0;
}
