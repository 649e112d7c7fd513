#include "surface/scale_bilinear.h"

#include <cmath>
#include <cstring>

namespace {

inline uint32_t PixelAt(const PixelBlock& block, int x, int y)
{
    uint32_t value;
    std::memcpy(&value, block.bits + static_cast<intptr_t>(y) * block.stride + 4 * x, 4);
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

}  // namespace

void ScaleBilinear(const PixelBlock& src, const PixelBlock& dst, bool grey)
{
    if (dst.width <= 0 || dst.height <= 0) return;
    const float xStep = static_cast<float>(src.width) / static_cast<float>(dst.width);
    const float yStep = static_cast<float>(src.height) / static_cast<float>(dst.height);

    float y = 0.0f;
    for (int j = 0; j < dst.height; ++j) {
        // Accumulated positions can round up to the block's edge on huge blocks; hold them inside.
        int iy = static_cast<int>(y);
        if (iy > src.height - 1) iy = src.height - 1;
        const float fy = y - std::floor(y);
        const bool hasBelow = iy + 1 < src.height;
        uint8_t* outRow = dst.bits + static_cast<intptr_t>(j) * dst.stride;

        float x = 0.0f;
        for (int i = 0; i < dst.width; ++i) {
            int ix = static_cast<int>(x);
            if (ix > src.width - 1) ix = src.width - 1;
            const float fx = x - std::floor(x);
            const bool hasRight = ix + 1 < src.width;

            const uint32_t p00 = PixelAt(src, ix, iy);
            const uint32_t p10 = hasRight ? PixelAt(src, ix + 1, iy) : p00;
            const uint32_t p01 = hasBelow ? PixelAt(src, ix, iy + 1) : p00;
            const uint32_t p11 = hasRight && hasBelow ? PixelAt(src, ix + 1, iy + 1) : p00;

            const uint32_t out = grey ? BlendGrey(p00, p10, p01, p11, fx, fy)
                                      : BlendColour(p00, p10, p01, p11, fx, fy);
            std::memcpy(outRow + 4 * i, &out, 4);
            x = x + xStep;
        }
        y = y + yStep;
    }
}
