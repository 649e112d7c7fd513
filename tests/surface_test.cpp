#include <gtest/gtest.h>

#include <cstring>

#include "surface/dib.h"
#include "tests/support/message_boxes.h"

namespace {

uint32_t PixelOf(const CDIB& surface, int x, int y)
{
    uint32_t value;
    std::memcpy(&value, surface.bits + y * surface.stride + 4 * x, 4);
    return value;
}

uint16_t Pixel16Of(const CDIB& surface, int x, int y)
{
    uint16_t value;
    std::memcpy(&value, surface.bits + y * surface.stride + 2 * x, 2);
    return value;
}

}  // namespace

TEST(CDIB, CreateAgainWithSameSizeAndDepthKeepsPixels)
{
    CDIB surface;
    ASSERT_TRUE(surface.Create(nullptr, 10, 7, 32));
    surface.PutPixel(3, 4, 0x00123456);
    uint8_t* bitsBefore = surface.bits;
    EXPECT_TRUE(surface.Create(nullptr, 10, 7, 32));
    EXPECT_EQ(surface.bits, bitsBefore);
    EXPECT_EQ(PixelOf(surface, 3, 4), 0x00123456u);
}

TEST(CDIB, CreateWithAnotherDepthMakesANewBitmap)
{
    CDIB surface;
    ASSERT_TRUE(surface.Create(nullptr, 10, 7, 32));
    HBITMAP first = surface.bitmap;
    ASSERT_TRUE(surface.Create(nullptr, 10, 7, 16));
    EXPECT_NE(surface.bitmap, first);
    EXPECT_EQ(surface.bitsPerPixel, 16);
    EXPECT_EQ(surface.stride, 20);
}

TEST(CDIB, EightBitsAreRefusedWithAMessage)
{
    TakeCaughtDialogs();
    CDIB surface;
    ASSERT_TRUE(surface.Create(nullptr, 4, 4, 32));
    EXPECT_FALSE(surface.Create(nullptr, 4, 4, 8));
    EXPECT_EQ(surface.bits, nullptr);
    EXPECT_EQ(surface.bitmap, nullptr);
    EXPECT_EQ(surface.dc, nullptr);
    const auto boxes = TakeCaughtDialogs();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"16비트칼라전용");
    EXPECT_EQ(boxes[0].caption, L"");
}

TEST(CDIB, StrideRoundsRowBytesUpToFour)
{
    struct Case { int width, depth, stride; } cases[] = {
        {3, 32, 12}, {3, 16, 8}, {3, 24, 12}, {1, 16, 4}, {5, 24, 16}, {2, 16, 4}, {500, 32, 2000},
    };
    for (const Case& c : cases) {
        CDIB surface;
        ASSERT_TRUE(surface.Create(nullptr, c.width, 2, c.depth)) << c.width << "x" << c.depth;
        EXPECT_EQ(surface.stride, c.stride) << c.width << " pixels at " << c.depth << " bits";
        EXPECT_EQ(surface.width, c.width);
        EXPECT_EQ(surface.height, 2);
    }
}

TEST(CDIB, EmptySurfaceIgnoresEveryOperation)
{
    CDIB surface;
    EXPECT_EQ(surface.bitsPerPixel, 0);
    EXPECT_NE(surface.paletteRecord, nullptr);
    EXPECT_EQ(surface.paletteRecord->palVersion, 0x300);
    EXPECT_EQ(surface.paletteRecord->palNumEntries, 256);
    surface.Fill(10, 10, 0);
    surface.Clear(0);
    surface.PutPixel(0, 0, 0);
    EXPECT_EQ(surface.bits, nullptr);
}

TEST(CDIB, FillClipsToTheSurface)
{
    CDIB surface;
    ASSERT_TRUE(surface.Create(nullptr, 500, 3, 32));
    surface.Fill(500, 3, 0);
    surface.Fill(1000, 2, 0xFFFFFFFF);
    for (int x = 0; x < 500; ++x) EXPECT_EQ(PixelOf(surface, x, 1), 0xFFFFFFFFu) << x;
    EXPECT_EQ(PixelOf(surface, 0, 2), 0u);
    surface.Fill(500, 0, 0x00ABCDEF);
    surface.Fill(0, 3, 0x00ABCDEF);
    surface.Fill(-5, 3, 0x00ABCDEF);
    EXPECT_EQ(PixelOf(surface, 0, 0), 0xFFFFFFFFu);
    surface.Fill(2, 1, 0x00ABCDEF);
    EXPECT_EQ(PixelOf(surface, 1, 0), 0x00ABCDEFu) << "the COLORREF's value is stored unchanged";
    EXPECT_EQ(PixelOf(surface, 2, 0), 0xFFFFFFFFu);
}

TEST(CDIB, Fill16BitsPacksFiveBitsPerChannel)
{
    struct Case { COLORREF colour; uint16_t packed; } cases[] = {
        {0x00FFFFFF, 0x7FFF}, {0x000000FF, 0x7C00}, {0x0000FF00, 0x03E0}, {0x00FF0000, 0x001F}, {0, 0},
        {0x00070707, 0},
    };
    CDIB surface;
    ASSERT_TRUE(surface.Create(nullptr, 3, 2, 16));
    for (const Case& c : cases) {
        surface.Fill(3, 2, c.colour);
        EXPECT_EQ(Pixel16Of(surface, 2, 1), c.packed) << std::hex << c.colour;
    }
}

TEST(CDIB, ClearOnlyTouches32BitSurfaces)
{
    CDIB colour, snapshot;
    ASSERT_TRUE(colour.Create(nullptr, 4, 4, 32));
    ASSERT_TRUE(snapshot.Create(nullptr, 4, 4, 16));
    snapshot.Fill(4, 4, 0x00FFFFFF);
    colour.Clear(0xFFFFFFFF);
    snapshot.Clear(0);
    EXPECT_EQ(PixelOf(colour, 3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel16Of(snapshot, 3, 3), 0x7FFF);
}

TEST(CDIB, PutPixelOutsideChangesNothing)
{
    CDIB surface;
    ASSERT_TRUE(surface.Create(nullptr, 4, 3, 32));
    surface.Clear(0);
    const POINT outside[] = {{4, 0}, {0, -1}, {-1, 0}, {0, 3}};
    for (const POINT& p : outside) surface.PutPixel(p.x, p.y, 0x00FFFFFF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(surface, x, y), 0u);
    surface.PutPixel(3, 2, 0xFF112233);
    EXPECT_EQ(PixelOf(surface, 3, 2), 0xFF112233u);
}

TEST(CDIB, StretchFromScalesTheChosenHalf)
{
    CDIB picture, half;
    ASSERT_TRUE(picture.Create(nullptr, 4, 2, 32));
    ASSERT_TRUE(half.Create(nullptr, 2, 2, 32));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) picture.PutPixel(x, y, 0xFF000000u | (x * 10 + y));
    half.StretchFrom(picture, 2, 2, 2, 2, 2);
    EXPECT_EQ(PixelOf(half, 0, 0), 20u);
    EXPECT_EQ(PixelOf(half, 1, 1), 31u);
}
