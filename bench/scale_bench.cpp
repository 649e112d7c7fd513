// Measures the scaler on the two sizes that matter (a big picture into a half window, a page into
// a half of a full-HD window) against memcpy of the same bytes and the plain scalar reference.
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

namespace {

struct Buffer {
    Buffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    PixelBlock Block() { return {width, height, 4 * width, reinterpret_cast<uint8_t*>(pixels.data())}; }
    size_t Bytes() const { return pixels.size() * 4; }
    int width, height;
    std::vector<uint32_t> pixels;
};

void Row(const char* name, int sw, int sh, int dw, int dh, bool copySource, int runs)
{
    Buffer src(sw, sh), dst(dw, dh), reference(dw, dh);
    std::mt19937 random(1);
    for (uint32_t& p : src.pixels) p = random();
    std::vector<uint8_t> copy(copySource ? src.Bytes() : dst.Bytes());
    const uint8_t* copyFrom = copySource ? reinterpret_cast<uint8_t*>(src.pixels.data())
                                         : reinterpret_cast<uint8_t*>(dst.pixels.data());

    const double memcpyMs = MedianMs(runs, [&] { std::memcpy(copy.data(), copyFrom, copy.size()); });
    const double scaleMs = MedianMs(runs, [&] { ScaleBilinear(src.Block(), dst.Block(), false); });
    const double referenceMs = MedianMs(runs, [&] { ReferenceScaleBilinear(src.Block(), reference.Block(), false); });
    const bool same = dst.pixels == reference.pixels;
    std::printf("| %-26s | %9.2f | %9.2f | %9.2f | %7.2fx | %7.2fx | %-9s |\n", name, scaleMs, referenceMs,
                memcpyMs, scaleMs / memcpyMs, referenceMs / scaleMs, same ? "identical" : "DIFFERENT");
}

}  // namespace

int main()
{
    std::printf("| case (colour rule)         | scale ms  | ref ms    | memcpy ms | /memcpy  | ref/scale| pixels    |\n");
    std::printf("|----------------------------|-----------|-----------|-----------|----------|----------|-----------|\n");
    Row("3000x4500 -> 720x1080", 3000, 4500, 720, 1080, true, 9);
    Row("500x700 -> 960x1080", 500, 700, 960, 1080, false, 9);
    std::printf("memcpy copies the source (first row) or the destination (second row).\n");
    return 0;
}
