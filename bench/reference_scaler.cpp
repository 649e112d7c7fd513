/*
 * Maps each destination pixel back to a fractional source position and blends the four pixels
 * around it. Every rounding step matters, since scale_bench compares the result with the fast
 * scaler's pixel for pixel.
 */
#include "bench/reference_scaler.h"

#include <cmath>
#include <cstring>

namespace {

uint32_t At(const PixelBlock& b, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, b.bits + static_cast<intptr_t>(y) * b.stride + 4 * x, 4);
    return v;
}

double Byte(uint32_t p, int k) { return static_cast<double>((p >> (8 * k)) & 0xFF); }

}  // namespace

void ReferenceScaleBilinear(const PixelBlock& src, const PixelBlock& dst, bool grey)
{
    const float xStep = static_cast<float>(src.width) / static_cast<float>(dst.width);
    const float yStep = static_cast<float>(src.height) / static_cast<float>(dst.height);
    float y = 0;
    // Positions are summed in float, so rounding builds up along the way; computing j * yStep
    // instead could give other fractions and so other pixels.
    for (int j = 0; j < dst.height; ++j, y = y + yStep) {
        float x = 0;
        for (int i = 0; i < dst.width; ++i, x = x + xStep) {
            int ix = static_cast<int>(x), iy = static_cast<int>(y);
            // The summed position can round up to the source size, so the index is held at the
            // last pixel.
            if (ix > src.width - 1) ix = src.width - 1;
            if (iy > src.height - 1) iy = src.height - 1;
            const double fx = static_cast<float>(x - std::floor(x)), fy = static_cast<float>(y - std::floor(y));
            const bool right = ix + 1 < src.width, below = iy + 1 < src.height;
            const uint32_t p00 = At(src, ix, iy);
            const uint32_t p10 = right ? At(src, ix + 1, iy) : p00;
            const uint32_t p01 = below ? At(src, ix, iy + 1) : p00;
            // On either edge this falls back to p00, even where p10 or p01 exists.
            const uint32_t p11 = right && below ? At(src, ix + 1, iy + 1) : p00;
            uint32_t out = 0;
            if (grey) {
                const double top = std::trunc(Byte(p00, 0) + fx * (Byte(p10, 0) - Byte(p00, 0)));
                const double bottom = std::trunc(Byte(p01, 0) + fx * (Byte(p11, 0) - Byte(p01, 0)));
                out = static_cast<uint32_t>(std::trunc(top + fy * (bottom - top))) * 0x010101u;
            } else {
                // Colour truncates the difference, grey the whole sum: from 10 to 7 at fx 0.5,
                // colour gives 10 - 1 = 9 and grey trunc(8.5) = 8.
                for (int k = 0; k < 3; ++k) {
                    const double top = Byte(p00, k) + std::trunc(fx * (Byte(p10, k) - Byte(p00, k)));
                    const double bottom = Byte(p01, k) + std::trunc(fx * (Byte(p11, k) - Byte(p01, k)));
                    out |= static_cast<uint32_t>(top + std::trunc(fy * (bottom - top))) << (8 * k);
                }
            }
            std::memcpy(dst.bits + static_cast<intptr_t>(j) * dst.stride + 4 * i, &out, 4);
        }
    }
}
