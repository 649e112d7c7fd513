#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "surface/blend_weight.h"
#include "surface/scale_bilinear.h"
#include "surface/vector_path.h"

namespace {

// A block of pixels with its own memory, wider than the block so that reads past the block's
// right edge would meet the guard value.
struct Image {
    Image(int w, int h, int guardColumns = 0) : width(w), height(h), strideWords(w + guardColumns),
        pixels(static_cast<size_t>(strideWords) * h, 0xDEADBEEFu) {}
    PixelBlock Block() { return {width, height, 4 * strideWords, reinterpret_cast<uint8_t*>(pixels.data())}; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * strideWords + x]; }
    int width, height, strideWords;
    std::vector<uint32_t> pixels;
};

// The scaler written plainly from its description, kept apart from the program's one.
uint32_t ReferenceSample(Image& src, float x, float y, bool grey)
{
    int ix = static_cast<int>(std::trunc(x));
    int iy = static_cast<int>(std::trunc(y));
    if (ix > src.width - 1) ix = src.width - 1;
    if (iy > src.height - 1) iy = src.height - 1;
    const float fx = static_cast<float>(x - std::floor(x));
    const float fy = static_cast<float>(y - std::floor(y));
    const bool right = ix + 1 < src.width, below = iy + 1 < src.height;
    const uint32_t p00 = src.At(ix, iy);
    const uint32_t p10 = right ? src.At(ix + 1, iy) : p00;
    const uint32_t p01 = below ? src.At(ix, iy + 1) : p00;
    const uint32_t p11 = right && below ? src.At(ix + 1, iy + 1) : p00;
    auto byte = [](uint32_t p, int k) { return static_cast<double>((p >> (8 * k)) & 0xFF); };
    if (grey) {
        const double top = std::trunc(byte(p00, 0) + double(fx) * (byte(p10, 0) - byte(p00, 0)));
        const double bottom = std::trunc(byte(p01, 0) + double(fx) * (byte(p11, 0) - byte(p01, 0)));
        const uint32_t v = static_cast<uint32_t>(std::trunc(top + double(fy) * (bottom - top)));
        return v * 0x010101u;
    }
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        const double top = byte(p00, k) + std::trunc(double(fx) * (byte(p10, k) - byte(p00, k)));
        const double bottom = byte(p01, k) + std::trunc(double(fx) * (byte(p11, k) - byte(p01, k)));
        out |= static_cast<uint32_t>(top + std::trunc(double(fy) * (bottom - top))) << (8 * k);
    }
    return out;
}

void ReferenceScale(Image& src, Image& dst, bool grey)
{
    const float xStep = static_cast<float>(double(src.width) / double(dst.width));
    const float yStep = static_cast<float>(double(src.height) / double(dst.height));
    float y = 0;
    for (int j = 0; j < dst.height; ++j, y = y + yStep) {
        float x = 0;
        for (int i = 0; i < dst.width; ++i, x = x + xStep) dst.At(i, j) = ReferenceSample(src, x, y, grey);
    }
}

}  // namespace

TEST(ScaleBilinear, EqualSizesCopyTheLowBytes)
{
    Image src(3, 2), dst(3, 2);
    uint32_t value = 0x80FEDCBA;
    for (uint32_t& p : src.pixels) p = value++;
    ScaleBilinear(src.Block(), dst.Block(), false);
    for (size_t k = 0; k < src.pixels.size(); ++k) EXPECT_EQ(dst.pixels[k], src.pixels[k] & 0xFFFFFF);
}

TEST(ScaleBilinear, TwoPixelsToFourUseTheBaseBeyondTheEdge)
{
    Image src(2, 1), dst(4, 1);
    src.At(0, 0) = 0x00104080;  // A
    src.At(1, 0) = 0x00302000;  // B
    ScaleBilinear(src.Block(), dst.Block(), false);
    EXPECT_EQ(dst.At(0, 0), 0x00104080u);
    EXPECT_EQ(dst.At(1, 0), 0x00203040u);  // A + T(0.5 x (B - A)) per byte
    EXPECT_EQ(dst.At(2, 0), 0x00302000u);
    EXPECT_EQ(dst.At(3, 0), 0x00302000u);
}

TEST(ScaleBilinear, GreyRuleUsesOnlyTheLowByte)
{
    Image src(5, 4), dst(7, 3);
    std::mt19937 random(7);
    for (uint32_t& p : src.pixels) p = (random() & 0xFFFFFF00u) | 100;
    ScaleBilinear(src.Block(), dst.Block(), true);
    for (uint32_t p : dst.pixels) EXPECT_EQ(p, 0x646464u);
}

TEST(ScaleBilinear, ColourAndGreyRulesRoundAFallingPairDifferently)
{
    Image src(2, 1), colour(4, 1), grey(4, 1);
    src.At(0, 0) = 200;
    src.At(1, 0) = 199;
    ScaleBilinear(src.Block(), colour.Block(), false);
    ScaleBilinear(src.Block(), grey.Block(), true);
    EXPECT_EQ(colour.At(1, 0) & 0xFF, 200u);
    EXPECT_EQ(grey.At(1, 0), 199u * 0x010101u);
}

TEST(ScaleBilinear, HalvingSamplesEverySecondPixel)
{
    Image src(500, 680), dst(250, 340);
    for (int y = 0; y < 680; ++y)
        for (int x = 0; x < 500; ++x) src.At(x, y) = static_cast<uint32_t>((x * 7 + y * 13) & 0xFFFFFF);
    ScaleBilinear(src.Block(), dst.Block(), false);
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < 250; ++x) ASSERT_EQ(dst.At(x, y), src.At(2 * x, 2 * y)) << x << "," << y;
}

TEST(ScaleBilinear, ZeroSizedDestinationWritesNothing)
{
    Image src(3, 3), dst(4, 4);
    ScaleBilinear(src.Block(), PixelBlock{0, 4, dst.Block().stride, dst.Block().bits}, false);
    ScaleBilinear(src.Block(), PixelBlock{4, 0, dst.Block().stride, dst.Block().bits}, false);
    for (uint32_t p : dst.pixels) EXPECT_EQ(p, 0xDEADBEEFu);
}

namespace {

struct ScaleSize {
    int sw, sh, dw, dh;
};

// Scales with each of the vector paths the processor offers (AVX2 where it has it, and SSE2).
template <typename Check>
void OnEveryPath(Check check)
{
    for (VectorPath path : {VectorPath::Widest, VectorPath::Sse2Only}) {
        UseVectorPath(path);
        check(path == VectorPath::Widest ? " (widest vectors)" : " (SSE2)");
    }
    UseVectorPath(VectorPath::Widest);
}

// Random source pixels scaled by the program and by the reference must agree on every pixel,
// the guard columns beside the destination included, on every vector path.
void ExpectReferenceResult(const ScaleSize& s, bool grey, int sourceGuard, int destinationGuard, std::mt19937& random)
{
    Image src(s.sw, s.sh, sourceGuard), expected(s.dw, s.dh, destinationGuard);
    for (int y = 0; y < s.sh; ++y)
        for (int x = 0; x < s.sw; ++x) src.At(x, y) = random();
    ReferenceScale(src, expected, grey);
    OnEveryPath([&](const char* path) {
        Image actual(s.dw, s.dh, destinationGuard);
        ScaleBilinear(src.Block(), actual.Block(), grey);
        EXPECT_EQ(actual.pixels, expected.pixels)
            << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << (grey ? " grey" : " colour") << path;
    });
}

}  // namespace

TEST(ScaleBilinear, MatchesThePlainReferenceAtRandom)
{
    const ScaleSize sizes[] = {
        {1, 1, 1, 1}, {1, 1, 9, 5}, {7, 5, 1, 1}, {3, 3, 11, 13}, {17, 9, 5, 4}, {500, 680, 333, 457},
        {640, 480, 1023, 767}, {1000, 3, 1, 2}, {2, 1000, 3, 1}, {3000, 2, 7, 2}, {13, 11, 13, 11},
        {962, 5, 962, 5}, {2, 3, 2, 3},
    };
    std::mt19937 random(20261220);
    for (bool grey : {false, true})
        for (const ScaleSize& s : sizes) ExpectReferenceResult(s, grey, 3, 0, random);
}

// The vector paths work on pairs, fours, eights and sixteens of columns, strips of columns and a
// cache of blended rows; these sizes put every remainder, the edge columns and rows, strip joins and one-pixel
// blocks under both rules. The destinations have guard columns that must stay untouched.
TEST(ScaleBilinear, MatchesThePlainReferenceAtTheVectorEdges)
{
    const ScaleSize sizes[] = {
        {1, 1, 7, 3}, {1, 9, 6, 11}, {9, 1, 13, 2}, {5, 5, 1, 1}, {2, 2, 1, 5}, {8, 8, 3, 3},
        {4, 3, 5, 7}, {4, 3, 6, 7}, {4, 3, 7, 7}, {4, 3, 8, 7}, {4, 3, 9, 7}, {6, 5, 2, 9},
        {7, 7, 7, 7}, {3, 2, 10, 1}, {2, 3, 1, 10}, {10, 6, 3, 2}, {31, 17, 29, 33},
        {600, 4, 2050, 3}, {3, 4, 1025, 5}, {2047, 3, 1023, 2}, {500, 700, 963, 1081},
        {4, 3, 15, 7}, {4, 3, 16, 7}, {4, 3, 17, 7}, {40, 3, 31, 2}, {40, 3, 33, 2}, {70, 3, 48, 2},
    };
    std::mt19937 random(44);
    for (bool grey : {false, true})
        for (const ScaleSize& s : sizes) ExpectReferenceResult(s, grey, 2, 3, random);
}

// Neighbouring bytes that differ by every amount, rising and falling, through fractions of every
// size, so that each truncation meets its hard cases.
TEST(ScaleBilinear, MatchesThePlainReferenceOnEveryByteDifference)
{
    Image src(256, 3, 1), expected(1553, 7), actual(1553, 7);
    for (int x = 0; x < 256; ++x) {
        const uint32_t rising = static_cast<uint32_t>(x), falling = static_cast<uint32_t>(255 - x);
        src.At(x, 0) = (x % 2 ? rising : falling) * 0x010101u;
        src.At(x, 1) = rising | falling << 8 | (x * 37 % 256) << 16;
        src.At(x, 2) = (x % 2 ? 255u : 0u) * 0x010101u;
    }
    for (bool grey : {false, true}) {
        ReferenceScale(src, expected, grey);
        OnEveryPath([&](const char* path) {
            ScaleBilinear(src.Block(), actual.Block(), grey);
            ASSERT_EQ(actual.pixels, expected.pixels) << (grey ? "grey" : "colour") << path;
        });
    }
}

// The 16-bit weight must round like the real fraction for every byte difference; the floats
// next to fractions with small denominators are where a plain rounding of f goes wrong.
TEST(BlendWeight, RoundsLikeTheFractionForEveryByte)
{
    auto check = [](float f) {
        const uint32_t w = BlendWeight(f);
        for (uint32_t n = 0; n <= 255; ++n) {
            const double exact = static_cast<double>(f) * n;
            ASSERT_EQ((w * n) >> 16, static_cast<uint32_t>(std::floor(exact))) << f << " x " << n;
            ASSERT_EQ((w * n + 65535) >> 16, static_cast<uint32_t>(std::ceil(exact))) << f << " x " << n;
        }
    };
    for (int n = 1; n <= 255; ++n) {
        for (int k = 0; k < n; ++k) {
            const float fraction = static_cast<float>(k) / static_cast<float>(n);
            float below = fraction, above = fraction;
            for (int step = 0; step < 4; ++step) {
                ASSERT_NO_FATAL_FAILURE(check(below));
                ASSERT_NO_FATAL_FAILURE(check(above));
                below = std::nextafter(below, 0.0f);
                above = std::nextafter(above, 1.0f);
            }
        }
    }
    std::mt19937 random(3);
    for (int i = 0; i < 20000; ++i)
        ASSERT_NO_FATAL_FAILURE(check(std::ldexp(static_cast<float>(random() >> 8), -24 - static_cast<int>(random() % 12))));
    ASSERT_NO_FATAL_FAILURE(check(std::nextafter(1.0f, 0.0f)));
}

// Upscaling 3991 pixels to 11010 accumulates a last position past the block's edge; nothing
// outside the block may be sampled.
TEST(ScaleBilinear, DriftingPositionsStayInsideTheBlock)
{
    for (bool grey : {false, true}) {
        Image src(3991, 2, 4), expected(11010, 1), actual(11010, 1);
        std::mt19937 random(5);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < src.width; ++x) src.At(x, y) = random() & 0x00FFFFFF;
        ReferenceScale(src, expected, grey);
        ScaleBilinear(src.Block(), actual.Block(), grey);
        EXPECT_EQ(actual.pixels, expected.pixels);
        for (uint32_t p : actual.pixels) ASSERT_EQ(p & 0xFF000000u, 0u) << "a guard pixel was sampled";

        Image tall(1, 3991, 0), column(1, 11010), columnExpected(1, 11010);
        for (int y = 0; y < tall.height; ++y) tall.At(0, y) = static_cast<uint32_t>(y) & 0xFFFFFF;
        ReferenceScale(tall, columnExpected, grey);
        ScaleBilinear(tall.Block(), column.Block(), grey);
        EXPECT_EQ(column.pixels, columnExpected.pixels);
    }
}
