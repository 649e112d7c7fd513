/*
 * Checks a drawing surface, the copy of a bitmap into one, and the owner types that release
 * Windows handles and COM pointers. The surface tests draw through CDIB's methods and read pixels
 * straight from its memory, so both sides must agree on the row layout. The copy tests fill two
 * surfaces with different noise, copy one bitmap in two ways and compare the bytes. The lifetime
 * tests compare OwnedCount with a number taken at their start and ask Windows whether handles
 * still exist. A file-wide tamper record steers the altered bitmap read and has to be reset after
 * use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

#include "res/resource.h"
#include "surface/bitmap_copy.h"
#include "surface/dib.h"
#include "platform/owners.h"
#include "tests/support/message_boxes.h"

namespace {

// Rows lie stride bytes apart, so pixel (3, 4) of a surface 10 wide starts at byte 4 * 40 + 12 =
// 172. memcpy reads it without relying on the type or alignment of bits. The caller keeps x and y
// inside the surface.
uint32_t PixelOf(const CDIB& surface, int x, int y)
{
    uint32_t value;
    std::memcpy(&value, surface.bits + y * surface.stride + 4 * x, 4);
    return value;
}

// Going by stride matters here because a row may end in padding: three pixels take 6 bytes of an
// 8-byte row, so pixel (2, 1) starts at byte 12.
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
    // Ten pixels of two bytes make 20, already a multiple of four, so the row has no padding.
    EXPECT_EQ(surface.stride, 20);
}

TEST(CDIB, EightBitsAreRefusedWithAMessage)
{
    // Messages caught earlier are taken out first, so that the single box expected below is this
    // test's own.
    TakeCaughtDialogs();
    CDIB surface;
    ASSERT_TRUE(surface.Create(nullptr, 4, 4, 32));
    // The surface holds a 32-bit bitmap at this point, so the refusal has to give that one up too
    // and not leave the old pixels in place.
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
    // Five pixels at 24 bits take 15 bytes and get a row of 16; three at 16 bits take 6 and get 8.
    // At 32 bits a row is a multiple of four by itself.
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
    // The palette record exists before any Create, unlike bits, which stays null through the three
    // drawing calls below.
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
    // The width is cut to 500, so each filled row ends at the right edge. Rows 0 and 1 turn white
    // while row 2 keeps the 0 of the fill before.
    surface.Fill(1000, 2, 0xFFFFFFFF);
    for (int x = 0; x < 500; ++x) EXPECT_EQ(PixelOf(surface, x, 1), 0xFFFFFFFFu) << x;
    EXPECT_EQ(PixelOf(surface, 0, 2), 0u);
    // A width or height of zero or less fills nothing; -5 must not end up as a huge unsigned size.
    surface.Fill(500, 0, 0x00ABCDEF);
    surface.Fill(0, 3, 0x00ABCDEF);
    surface.Fill(-5, 3, 0x00ABCDEF);
    EXPECT_EQ(PixelOf(surface, 0, 0), 0xFFFFFFFFu);
    // Width 2 covers columns 0 and 1 of the first row, which makes column 2 the first pixel that
    // has to stay white.
    surface.Fill(2, 1, 0x00ABCDEF);
    EXPECT_EQ(PixelOf(surface, 1, 0), 0x00ABCDEFu) << "the COLORREF's value is stored unchanged";
    EXPECT_EQ(PixelOf(surface, 2, 0), 0xFFFFFFFFu);
}

TEST(CDIB, Fill16BitsPacksFiveBitsPerChannel)
{
    // A COLORREF keeps red in its low byte, while the packed pixel has red in bits 10 to 14, so
    // 0x000000FF becomes 0x7C00. Each channel loses its low three bits: 7 >> 3 is 0, which turns
    // 0x00070707 into black.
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
    // White goes in first, so that a Clear(0) that did write to the 16-bit surface would show as 0
    // instead of 0x7FFF.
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
    // A row is 16 bytes long, so without a check of x the point (4, 0) would land on byte 16,
    // which is pixel (0, 1).
    const POINT outside[] = {{4, 0}, {0, -1}, {-1, 0}, {0, 3}};
    for (const POINT& p : outside) surface.PutPixel(p.x, p.y, 0x00FFFFFF);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(surface, x, y), 0u);
    // This is the last pixel inside, and its top byte, 0xFF, has to be stored along with the
    // colour.
    surface.PutPixel(3, 2, 0xFF112233);
    EXPECT_EQ(PixelOf(surface, 3, 2), 0xFF112233u);
}

TEST(CDIB, StretchFromScalesTheChosenHalf)
{
    CDIB picture, half;
    ASSERT_TRUE(picture.Create(nullptr, 4, 2, 32));
    ASSERT_TRUE(half.Create(nullptr, 2, 2, 32));
    // Each pixel carries its own position as x * 10 + y, so a value read later tells which source
    // pixel it came from.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) picture.PutPixel(x, y, 0xFF000000u | (x * 10 + y));
    half.StretchFrom(picture, 2, 2, 2, 2, 2);
    // The value 20 is source pixel (2, 0) and 31 is (3, 1), so the right half arrived with its
    // rows in order. The top byte was 0xFF in the source and is expected as 0 here.
    EXPECT_EQ(PixelOf(half, 0, 0), 20u);
    EXPECT_EQ(PixelOf(half, 1, 1), 31u);
}

namespace {

// A surface of the bitmap's size holding noise, so that a pixel the copy leaves alone shows.
void MakeNoisySurface(CDIB& surface, int width, int height, uint32_t seed)
{
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(surface.Create(nullptr, width, height, 32));
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface.PutPixel(x, y, random());
}

// The sizes are compared before the bytes because memcmp reads a.stride * a.height bytes from both
// surfaces. The fourth byte of a 32-bit pixel counts as well, not just its colour.
bool SameBytes(const CDIB& a, const CDIB& b)
{
    return a.width == b.width && a.height == b.height && a.stride == b.stride &&
           std::memcmp(a.bits, b.bits, static_cast<size_t>(a.stride) * a.height) == 0;
}

// The negative height makes the first row in memory the top one. The fields left at zero matter
// too: at 8 bits a biClrUsed of 0 means a full table of 256 colours.
BITMAPINFOHEADER DibHeader(int width, int height, int bitsPerPixel)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biCompression = BI_RGB;
    return header;
}

// A bitmap of the screen's format made from a DIB, as LoadBitmapW makes one from a resource.
HBITMAP ScreenBitmap(const BITMAPINFO* description, const void* bits)
{
    // The screen's device context decides the format of the new bitmap, and CBM_INIT has it filled
    // from bits. The returned handle belongs to the caller, who has to delete it.
    const WindowDc screen(nullptr);
    return CreateDIBitmap(screen.Get(), &description->bmiHeader, CBM_INIT, bits, description, DIB_RGB_COLORS);
}

// The bitmap is looked up in the running program itself, so the resource has to be linked into the
// test program.
HBITMAP SkinBitmap() { return LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PAGE_SKIN)); }

// Colours that are not grey, from a palette of 256, as the skin's resource is made.
HBITMAP PaletteColourBitmap()
{
    constexpr int width = 37, height = 23;
    // BITMAPINFO declares room for a single colour. This struct puts 256 right behind the header
    // in the same layout, which is why its address can be passed as a BITMAPINFO below.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } description{DibHeader(width, height, 8), {}};
    for (int i = 0; i < 256; ++i)
        description.colours[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
    // Rows of a DIB are padded to four bytes: 37 one-byte pixels take 40, and 23 rows make 920
    // bytes.
    std::vector<BYTE> indexes(static_cast<size_t>((width + 3) & ~3) * height);
    // As 13 is odd, the first 256 bytes run through each palette index once.
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<BYTE>(i * 13);
    return ScreenBitmap(reinterpret_cast<const BITMAPINFO*>(&description), indexes.data());
}

HBITMAP RandomColourBitmap()
{
    constexpr int width = 64, height = 5;
    BITMAPINFO description{};
    description.bmiHeader = DibHeader(width, height, 24);
    // A row of 64 pixels takes 192 bytes, a multiple of four, so no padding has to be added here.
    std::vector<BYTE> bytes(static_cast<size_t>(width) * 3 * height);
    std::mt19937 random(5);
    for (BYTE& b : bytes) b = static_cast<BYTE>(random());
    return ScreenBitmap(&description, bytes.data());
}

// GetDIBits, then one pixel changed or the result cut, as the test sets it.
struct Tamper {
    int x = -1, y = -1;   // the pixel whose low bit flips; none when x < 0
    int result = -1;      // the result reported instead of GetDIBits's own, when not -1
} tamper;

// It has GetDIBits's own signature, so that CopyBitmapIntoSurface can be handed it as the reader
// to call. The real read runs first; the tampering then changes one thing in an otherwise true
// result.
int WINAPI TamperedGetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage)
{
    const int read = GetDIBits(dc, bitmap, start, lines, bits, info, usage);
    if (tamper.x >= 0) {
        const int width = info->bmiHeader.biWidth;
        // The buffer is taken as 32-bit pixels with rows joined without gaps, so at width 500 the
        // pixel (3, 679) is number 679 * 500 + 3 = 339503. Flipping the lowest bit makes the
        // smallest difference a check could meet.
        static_cast<uint32_t*>(bits)[tamper.y * width + tamper.x] ^= 1;
    }
    return tamper.result == -1 ? read : tamper.result;
}

}  // namespace

// The read of the bits gives exactly what GetPixel gives, byte for byte over the whole bitmap:
// the page skin itself and bitmaps in colour, whose red and blue must not change places.
TEST(BitmapCopy, ReadOfTheBitsIsTheGetPixelCopy)
{
    const struct {
        const char* name;
        std::function<HBITMAP()> make;
    } cases[] = {
        {"the page skin", SkinBitmap},
        {"colours from a palette", PaletteColourBitmap},
        {"random colours", RandomColourBitmap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GdiObject<HBITMAP> bitmap(c.make());
        ASSERT_TRUE(bitmap);
        BITMAP shape{};
        ASSERT_TRUE(GetObjectW(bitmap.Get(), sizeof shape, &shape));
        CDIB fast, slow;
        // The two seeds differ, so a pixel that neither copy writes would hold different noise in
        // each surface and fail the comparison.
        MakeNoisySurface(fast, shape.bmWidth, shape.bmHeight, 1);
        MakeNoisySurface(slow, shape.bmWidth, shape.bmHeight, 2);
        // The way taken is checked as well, because after a fall back to GetPixel the comparison
        // below would only set GetPixel against itself.
        EXPECT_EQ(CopyBitmapIntoSurface(bitmap.Get(), fast), BitmapCopyWay::Bits);
        CopyBitmapPixelByPixel(bitmap.Get(), slow);
        EXPECT_TRUE(SameBytes(fast, slow));
    }
}

// Any checked pixel that differs from GetPixel, a read that fails or gives fewer rows, and a
// bitmap of another size than the surface: the copy is GetPixel's.
TEST(BitmapCopy, FallsBackToGetPixelWhenTheReadDiffers)
{
    // Pixels are numbered along the rows, 500 to a row; spread % 500 and spread / 500 turn the
    // seventh multiple of the check step back into a column and a row.
    const int spread = 7 * kBitmapCheckStep;
    // An x of -1 leaves the pixels alone and a result of -1 passes GetDIBits's own on. The last
    // case therefore tampers with nothing and differs in its width alone, 499 against 500.
    const struct {
        const char* name;
        Tamper tamper;
        int surfaceWidth;
    } cases[] = {
        {"a pixel of the first row", {137, 0, -1}, 500},
        {"a pixel of the last row", {3, 679, -1}, 500},
        {"a pixel of the middle column", {250, 401, -1}, 500},
        {"a pixel of the last column", {499, 77, -1}, 500},
        {"a pixel of the spread", {spread % 500, spread / 500, -1}, 500},
        {"a failed read", {-1, -1, 0}, 500},
        {"a row short", {-1, -1, 679}, 500},
        {"a narrower surface", {-1, -1, -1}, 499},
    };
    const GdiObject<HBITMAP> bitmap(SkinBitmap());
    ASSERT_TRUE(bitmap);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDIB copied, reference;
        MakeNoisySurface(copied, c.surfaceWidth, 680, 4);
        MakeNoisySurface(reference, c.surfaceWidth, 680, 5);
        tamper = c.tamper;
        EXPECT_EQ(CopyBitmapIntoSurface(bitmap.Get(), copied, TamperedGetDIBits), BitmapCopyWay::Pixels);
        // The record is cleared at once, so that neither the next case nor the copy after the loop
        // inherits the tampering.
        tamper = {};
        CopyBitmapPixelByPixel(bitmap.Get(), reference);
        EXPECT_TRUE(SameBytes(copied, reference));
    }
    CDIB untouched;
    MakeNoisySurface(untouched, 500, 680, 6);
    EXPECT_EQ(CopyBitmapIntoSurface(bitmap.Get(), untouched, TamperedGetDIBits), BitmapCopyWay::Bits)
        << "the seam alone changes nothing";
}

namespace {

// GetObjectType gives 0 for a handle that no longer names a GDI object, and it knows device
// contexts as well as bitmaps.
bool Alive(HGDIOBJ object) { return GetObjectType(object) != 0; }

// Each way a surface gives its bitmap up deletes the bitmap and the device context, and leaves
// bitmap, dc and bits either all set or all null.
void ExpectWholeOrEmpty(const CDIB& surface)
{
    const bool held = surface.bits != nullptr;
    EXPECT_EQ(surface.dc != nullptr, held);
    EXPECT_EQ(surface.bitmap != nullptr, held);
}

}  // namespace

TEST(CDIB, DeletesItsBitmapAndDeviceContextOnEveryWayOut)
{
    // The failing Create asks for 30000 * 4 * 30000 = 3,600,000,000 bytes. Both Create cases
    // return Create's own result, and the expected counts follow from it.
    const struct {
        const char* name;
        bool (*leave)(CDIB& surface);  // whether the surface holds a bitmap afterwards
    } cases[] = {
        {"released", [](CDIB& s) { s.ReleaseSurface(); return false; }},
        {"a Create that fails", [](CDIB& s) { return s.Create(nullptr, 30000, 30000, 32); }},
        {"a Create of another depth", [](CDIB& s) { return s.Create(nullptr, 10, 7, 16); }},
        {"released twice", [](CDIB& s) { s.ReleaseSurface(); s.ReleaseSurface(); return false; }},
    };
    // Taken once for all cases: each round destroys its surface at its end, so the next one starts
    // from the same counts.
    const long bitmaps = OwnedCount(OwnedKind::GdiObject), dcs = OwnedCount(OwnedKind::DeviceContext);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDIB surface;
        ASSERT_TRUE(surface.Create(nullptr, 10, 7, 32));
        const HBITMAP bitmap = surface.bitmap;
        const HDC dc = surface.dc;
        EXPECT_EQ(OwnedCount(OwnedKind::GdiObject), bitmaps + 1);
        EXPECT_EQ(OwnedCount(OwnedKind::DeviceContext), dcs + 1);
        const bool holds = c.leave(surface);
        EXPECT_FALSE(Alive(bitmap));
        EXPECT_FALSE(Alive(dc));
        ExpectWholeOrEmpty(surface);
        EXPECT_EQ(surface.bits != nullptr, holds);
        // holds adds 0 or 1. After a second release the count still has to equal the starting one,
        // so a handle counted off twice would show.
        EXPECT_EQ(OwnedCount(OwnedKind::GdiObject), bitmaps + holds);
        EXPECT_EQ(OwnedCount(OwnedKind::DeviceContext), dcs + holds);
    }
    // The handles are declared outside the block so that they can still be asked about once the
    // surface is destroyed.
    HBITMAP bitmap;
    HDC dc;
    {
        CDIB surface;
        ASSERT_TRUE(surface.Create(nullptr, 3, 3, 32));
        bitmap = surface.bitmap;
        dc = surface.dc;
    }
    EXPECT_FALSE(Alive(bitmap)) << "the destructor deletes the bitmap";
    EXPECT_FALSE(Alive(dc)) << "the destructor deletes the device context";
    EXPECT_EQ(OwnedCount(OwnedKind::GdiObject), bitmaps);
    EXPECT_EQ(OwnedCount(OwnedKind::DeviceContext), dcs);
}

namespace {

using Brush = GdiObject<HBRUSH>;

// An owner gives its handle where one is asked for, but a temporary's would be released at the
// end of the statement, so that does not compile; vectors move owners, never copy them.
static_assert(std::is_convertible_v<const Brush&, HBRUSH>);
static_assert(!std::is_convertible_v<Brush, HBRUSH>);
// Moves that cannot throw let a growing vector keep its old contents intact if growing fails.
static_assert(std::is_nothrow_move_constructible_v<Brush> && std::is_nothrow_move_assignable_v<Brush>);
static_assert(!std::is_copy_constructible_v<Brush> && !std::is_copy_assignable_v<Brush>);
static_assert(std::is_nothrow_move_constructible_v<ComPointer<IUnknown>>);

Brush BrushOf(COLORREF colour) { return Brush(CreateSolidBrush(colour)); }

// An object of the test's own that counts its references, so that a release too many shows.
struct CountedObject : IUnknown {
    ULONG references = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
};

// The exit code tells the two endings apart: 7 after the event was signalled, 1 when ten seconds
// passed or the wait failed.
DWORD WINAPI EndWhenSignalled(void* event) { return WaitForSingleObject(event, 10000) == WAIT_OBJECT_0 ? 7 : 1; }

// GetHandleInformation fails on a closed handle, so the call's success is the answer and the flags
// are not used.
bool HandleOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

}  // namespace

// A move hands the handle on with its count: nothing is released twice or left behind, and an
// owner moved onto one that holds a handle releases that one first.
TEST(Owner, MovesHandTheHandleOnOnce)
{
    // In the row for a holding owner, a ends empty (0), b holds the first brush (1) and the second
    // brush is dead, since b let go of it on taking the first.
    const struct {
        const char* name;
        bool secondHeld;                    // a holds the first brush; b the second, or nothing
        Brush (*move)(Brush& a, Brush& b);  // gives a third owner
        int a, b, made;                     // what each holds afterwards: 0 nothing, 1 or 2 a brush
        bool firstAlive, secondAlive;
    } cases[] = {
        {"move construction", true, [](Brush& a, Brush&) { Brush made(std::move(a)); return made; }, 0, 2, 1, true, true},
        {"onto a holding owner", true, [](Brush& a, Brush& b) { b = std::move(a); return Brush(); }, 0, 1, 0, true, false},
        {"onto an empty owner", false, [](Brush& a, Brush& b) { b = std::move(a); return Brush(); }, 0, 1, 0, true, false},
        {"an empty owner onto a holding one", true, [](Brush&, Brush& b) { b = Brush(); return Brush(); }, 1, 0, 0, true, false},
        {"onto itself", true, [](Brush& a, Brush&) { Brush& same = a; a = std::move(same); return Brush(); }, 1, 2, 0, true, true},
        {"swapped", true, [](Brush& a, Brush& b) { std::swap(a, b); return Brush(); }, 2, 1, 0, true, true},
    };
    const long start = OwnedCount(OwnedKind::GdiObject);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HBRUSH first = nullptr, second = nullptr;
        {
            Brush a(CreateSolidBrush(0x000011));
            Brush b(c.secondHeld ? CreateSolidBrush(0x000022) : nullptr);
            // The plain handles are noted without ownership, so that they can be compared after
            // the owners have changed or gone.
            first = a;
            second = b;
            ASSERT_TRUE(a);
            ASSERT_EQ(static_cast<bool>(b), c.secondHeld);
            const Brush made = c.move(a, b);
            // The numbers in the table index this array, so 0 stands for an empty owner, 1 for the
            // first brush and 2 for the second.
            const HBRUSH brushes[] = {nullptr, first, second};
            EXPECT_EQ(a.Get(), brushes[c.a]);
            EXPECT_EQ(b.Get(), brushes[c.b]);
            EXPECT_EQ(made.Get(), brushes[c.made]);
            EXPECT_EQ(Alive(first), c.firstAlive);
            if (second) EXPECT_EQ(Alive(second), c.secondAlive);
            // Each owner left holding a brush adds one: a swap gives start + 2, a move onto a
            // holding owner start + 1.
            EXPECT_EQ(OwnedCount(OwnedKind::GdiObject), start + (c.a != 0) + (c.b != 0) + (c.made != 0));
        }
        EXPECT_FALSE(Alive(first));
        if (second) EXPECT_FALSE(Alive(second));
        EXPECT_EQ(OwnedCount(OwnedKind::GdiObject), start);
    }

    // A vector that grows moves its owners to new room: each brush stays held exactly once.
    std::vector<HBRUSH> made;
    {
        std::vector<Brush> brushes;
        for (COLORREF colour = 1; colour <= 9; ++colour) {
            // The temporary is emptied by the move into the vector, so its destruction at the end
            // of the statement must not delete the brush.
            brushes.push_back(BrushOf(colour));
            made.push_back(brushes.back());
        }
        EXPECT_EQ(OwnedCount(OwnedKind::GdiObject), start + 9);
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(brushes[i].Get(), made[i]);
            EXPECT_TRUE(Alive(made[i])) << i;
        }
    }
    for (HBRUSH brush : made) EXPECT_FALSE(Alive(brush));
    EXPECT_EQ(OwnedCount(OwnedKind::GdiObject), start);
}

TEST(ComPointer, MovesKeepOneReference)
{
    const long start = OwnedCount(OwnedKind::ComObject);
    // Declared outside the block, so the objects outlive the pointers and their counts can be read
    // after the last release.
    CountedObject first, second;
    {
        ComPointer<IUnknown> a(&first), b(&second);
        ComPointer<IUnknown> moved(std::move(a));
        EXPECT_EQ(a.Get(), nullptr);
        EXPECT_EQ(moved.Get(), &first);
        EXPECT_EQ(OwnedCount(OwnedKind::ComObject), start + 2);
        b = std::move(moved);
        EXPECT_EQ(second.references, 0u) << "the pointer moved onto is released first";
        EXPECT_EQ(first.references, 1u);
        EXPECT_EQ(b.Get(), &first);
        ComPointer<IUnknown>& same = b;
        b = std::move(same);
        EXPECT_EQ(b.Get(), &first);
        EXPECT_EQ(first.references, 1u) << "a move onto itself changes nothing";
        EXPECT_EQ(OwnedCount(OwnedKind::ComObject), start + 1);
    }
    EXPECT_EQ(first.references, 0u);
    EXPECT_EQ(second.references, 0u);
    EXPECT_EQ(OwnedCount(OwnedKind::ComObject), start);
}

// Events and threads are null when they could not be made: such an owner is empty and counts
// nothing. Made ones are counted as kernel handles and closed once, wherever they were moved.
TEST(Owner, EventAndThreadOwnersTreatNullAsEmpty)
{
    const long start = OwnedCount(OwnedKind::KernelHandle);
    {
        const EventHandle noEvent(nullptr);
        const ThreadHandle noThread(nullptr);
        EXPECT_FALSE(noEvent);
        EXPECT_FALSE(noThread);
        EXPECT_EQ(OwnedCount(OwnedKind::KernelHandle), start);
    }
    EXPECT_EQ(OwnedCount(OwnedKind::KernelHandle), start) << "nothing closed for an empty owner";

    HANDLE event = nullptr, thread = nullptr;
    {
        // A manual-reset event that starts unsignalled, so the thread below waits until SetEvent
        // is called.
        EventHandle signal(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(signal);
        event = signal;
        // The thread receives the plain handle. Moving the owner later does not change that value,
        // so the wait goes on undisturbed.
        ThreadHandle worker(CreateThread(nullptr, 0, EndWhenSignalled, signal.Get(), 0, nullptr));
        ASSERT_TRUE(worker);
        thread = worker;
        EXPECT_EQ(OwnedCount(OwnedKind::KernelHandle), start + 2);
        const ThreadHandle joined(std::move(worker));
        const EventHandle kept(std::move(signal));
        EXPECT_FALSE(worker);
        EXPECT_FALSE(signal);
        EXPECT_EQ(OwnedCount(OwnedKind::KernelHandle), start + 2);
        ASSERT_TRUE(SetEvent(kept));
        // The thread has to end before this block does, because kept closes the event that the
        // thread waits on.
        ASSERT_EQ(WaitForSingleObject(joined, 10000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(joined, &code));
        EXPECT_EQ(code, 7u);
        EXPECT_TRUE(HandleOpen(event));
        EXPECT_TRUE(HandleOpen(thread));
    }
    EXPECT_FALSE(HandleOpen(event));
    EXPECT_FALSE(HandleOpen(thread));
    EXPECT_EQ(OwnedCount(OwnedKind::KernelHandle), start);
}
