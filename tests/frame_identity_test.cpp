// The frames made by the program's own copies against the frames the platform's calls make: every
// frame of forward and backward turns, interrupted turns, an exposure and a resize during a turn,
// for text and for pictures with empty margins, in both modes and at several window sizes, in the
// back buffer, in the snapshots and pages, and as read back from the window; a half that showed
// black, beside pictures of other sizes or of its neighbours' size, folds away black. Also the
// pieces the own copies are made of: the conversions, the learned squeeze and the frame's layout.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/full_screen.h"
#include "bench/zip_writer.h"

#include "reader/navigation.h"
#include "reader/open_document.h"
#include "reader/reader.h"
#include "surface/pixel_convert.h"
#include "surface/squeeze.h"
#include "surface/vector_path.h"
#include "tests/support/address_space.h"
#include "tests/support/blocked_decodes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_window.h"
#include "viewer/frame_layout.h"
#include "viewer/frame_rules.h"
#include "viewer/picture/picture_side_decode.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/spread.h"
#include "viewer/viewer.h"

namespace {

// --- The pieces --------------------------------------------------------------------------------

TEST(PixelConversion, RowsMatchThePixelRulesAtEveryLengthAndOffset)
{
    std::mt19937 random(5);
    std::vector<uint32_t> wide(64);
    std::vector<uint16_t> narrow(64), narrowed(64);
    std::vector<uint32_t> widened(64);
    for (uint32_t& p : wide) p = random();
    for (uint16_t& v : narrow) v = static_cast<uint16_t>(random());
    for (int offset = 0; offset < 3; ++offset) {
        for (int count = 0; count <= 40; ++count) {
            NarrowRow(wide.data() + offset, narrowed.data(), count);
            WidenRow(narrow.data() + offset, widened.data(), count);
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(narrowed[i], NarrowPixel(wide[offset + i])) << "count " << count << " pixel " << i;
                ASSERT_EQ(widened[i], WidenPixel(narrow[offset + i])) << "count " << count << " pixel " << i;
            }
        }
    }
    EXPECT_EQ(NarrowPixel(0xFFFFFFFF), 0x7FFF);
    EXPECT_EQ(NarrowPixel(0x00FF0000), 0x7C00);
    EXPECT_EQ(WidenPixel(0xFFFF), 0x00FFFFFFu) << "bit 15 is ignored";
    EXPECT_EQ(WidenPixel(0x0011), 0x0000008Cu) << "10001 becomes 10001100";
}

// A squeeze of the marker row by runs of the given lengths, as a platform would give it.
std::vector<uint32_t> SqueezedMarkers(const std::vector<int>& lengths)
{
    std::vector<uint32_t> out;
    int s = 0;
    for (int length : lengths) {
        uint32_t value = ~0u;
        for (int k = 0; k < length; ++k, ++s) value &= ~(1u << (s % 32));
        out.push_back(value);
    }
    return out;
}

TEST(LearnedSqueeze, RunsAreReadOnlyFromAConsistentSqueeze)
{
    struct Case {
        const char* name;
        std::vector<int> lengths;
        int from;
        bool readable;
    } cases[] = {
        {"two and one", {2, 1, 2, 1, 2}, 8, true},
        {"runs crossing bit 31", {7, 8, 7, 8, 7}, 37, true},
        {"runs too uneven for two of one length", {2, 5}, 7, false},
        {"runs of 31 and 30", {31, 30}, 61, true},
        {"a run of 32 cannot be read", {32}, 32, false},
        {"a column merged twice", {2, 2}, 3, false},
        {"a column left out", {2, 2}, 5, false},
        {"an empty run", {2, 0, 2}, 4, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> squeezed = SqueezedMarkers(c.lengths);
        ColumnRuns runs;
        EXPECT_EQ(ReadRunsFromMarkers(squeezed.data(), c.from, static_cast<int>(squeezed.size()), runs), c.readable)
            << c.name;
    }

    // Bits of an earlier column showing up where a later one belongs are not a run.
    std::vector<uint32_t> shuffled = SqueezedMarkers({2, 2, 2});
    std::swap(shuffled[0], shuffled[1]);
    ColumnRuns runs;
    EXPECT_FALSE(ReadRunsFromMarkers(shuffled.data(), 6, 3, runs));

    std::vector<uint32_t> markers(37);
    FillMarkerRow(markers.data(), 37);
    const std::vector<uint32_t> squeezed = SqueezedMarkers({7, 8, 7, 8, 7});
    ASSERT_TRUE(ReadRunsFromMarkers(squeezed.data(), 37, 5, runs));
    EXPECT_EQ(runs.level, 2) << "a run of 7 or 8 is two runs of 4";
    std::vector<uint32_t> out(5);
    SqueezeRow(markers.data(), runs, 0, 5, out.data());
    EXPECT_EQ(out, squeezed) << "the runs squeeze the marker row back into what they were read from";
    SqueezeRow(markers.data(), runs, 2, 4, out.data());
    EXPECT_EQ(out[0], squeezed[2]);
    EXPECT_EQ(out[1], squeezed[3]);
}

TEST(LearnedSqueeze, RowsAreTheAndOfEveryRunAtBothDepthsOnBothPaths)
{
    std::mt19937 random(17);
    for (int trial = 0; trial < 400; ++trial) {
        // Runs of one length or the next, as a squeeze gives them, of every size up to 20.
        const int shortest = 1 + static_cast<int>(random() % (trial % 2 ? 3 : 20));
        const int to = 1 + static_cast<int>(random() % 120);
        std::vector<int> lengths(to);
        for (int& length : lengths) length = shortest + static_cast<int>(random() % 2);
        const std::vector<uint32_t> squeezed = SqueezedMarkers(lengths);
        int from = 0;
        for (int length : lengths) from += length;
        ColumnRuns runs;
        ASSERT_TRUE(ReadRunsFromMarkers(squeezed.data(), from, to, runs));
        std::vector<uint32_t> wide(from), out(to), expected(to);
        std::vector<uint16_t> narrow(from);
        for (uint32_t& p : wide) p = random() | random();
        for (uint16_t& v : narrow) v = static_cast<uint16_t>(random() | random());
        const int begin = static_cast<int>(random() % to), end = begin + 1 + static_cast<int>(random() % (to - begin));
        for (VectorPath path : {VectorPath::Widest, VectorPath::Sse2Only}) {
            UseVectorPath(path);
            for (int depth : {32, 16}) {
                for (int d = begin, s = runs.first[begin]; d < end; ++d) {
                    uint32_t value = ~0u;
                    for (int k = 0; k < lengths[d]; ++k, ++s) value &= depth == 32 ? wide[s] : narrow[s];
                    expected[d - begin] = depth == 32 ? value : WidenPixel(static_cast<uint16_t>(value));
                }
                if (depth == 32) SqueezeRow(wide.data(), runs, begin, end, out.data());
                else SqueezeRowWidened(narrow.data(), runs, begin, end, out.data());
                for (int d = 0; d < end - begin; ++d)
                    ASSERT_EQ(out[d], expected[d]) << "trial " << trial << ", " << depth << " bits, column " << begin + d
                                                   << (path == VectorPath::Widest ? "" : ", SSE2 only");
            }
        }
        UseVectorPath(VectorPath::Widest);
    }
}

// The layer that shows at a pixel, worked out the slow way: the last one covering it, or -1.
int TopLayerAt(const FrameLayout& layout, int x, int y)
{
    for (int k = layout.count - 1; k >= 0; --k) {
        const FrameLayer& l = layout.layers[k];
        if (x >= l.x && x < l.x + l.width && y >= l.y && y < l.y + l.height) return k;
    }
    return -1;
}

TEST(FrameLayout, BandsCoverTheRegionOnceWithTheLayerOnTop)
{
    std::mt19937 random(11);
    for (int trial = 0; trial < 300; ++trial) {
        FrameLayout layout;
        layout.count = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < layout.count; ++k) {
            const int w = static_cast<int>(random() % 30), h = static_cast<int>(random() % 30);
            layout.layers[k] = {k, static_cast<int>(random() % 40) - 5, static_cast<int>(random() % 40) - 5, w, h, w};
        }
        const FrameArea region{static_cast<int>(random() % 10), static_cast<int>(random() % 10),
                               20 + static_cast<int>(random() % 20), 20 + static_cast<int>(random() % 20)};
        std::vector<int> seen(40 * 40, -2);
        ForEachBand(layout, region, [&](int top, int bottom, const FrameSpan* spans, int count) {
            for (int y = top; y < bottom; ++y)
                for (int k = 0; k < count; ++k) {
                    if (k > 0) ASSERT_LE(spans[k - 1].right, spans[k].left) << "spans run left to right";
                    for (int x = spans[k].left; x < spans[k].right; ++x) {
                        ASSERT_EQ(seen[y * 40 + x], -2) << "pixel made twice";
                        seen[y * 40 + x] = spans[k].layer;
                    }
                }
        });
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= region.left && x < region.right && y >= region.top && y < region.bottom;
                ASSERT_EQ(seen[y * 40 + x], inside ? TopLayerAt(layout, x, y) : -2)
                    << "trial " << trial << " at (" << x << ", " << y << ")";
            }
    }
}

TEST(FrameLayout, TheChangedAreaHoldsEveryPixelThatDiffers)
{
    SurfaceSize sizes[kFrameSurfaces] = {{true, 300, 400}, {true, 280, 380}, {true, 310, 410}, {false, 290, 390}};
    const int width = 700, height = 450;
    std::mt19937 random(3);
    const float progress[] = {0.0f, 0.1f, 0.3f, 0.5f, 0.6f, 0.9f, 1.0f};
    for (int trial = 0; trial < 200; ++trial) {
        for (SurfaceSize& s : sizes) s.shown = random() % 4 != 0;
        const FrameLayout a = LayOutFrame(progress[random() % 7], static_cast<int>(random() % 2), sizes, width, height);
        const FrameLayout b = LayOutFrame(progress[random() % 7], static_cast<int>(random() % 2), sizes, width, height);
        const FrameArea changed = ChangedArea(a, b, width, height);
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; ++x) {
                const int ta = TopLayerAt(a, x, y), tb = TopLayerAt(b, x, y);
                const bool same = ta == tb ? ta < 0 || a.layers[ta] == b.layers[tb]
                                           : ta >= 0 && tb >= 0 && a.layers[ta] == b.layers[tb];
                if (same) continue;
                ASSERT_TRUE(x >= changed.left && x < changed.right && y >= changed.top && y < changed.bottom)
                    << "trial " << trial << ": (" << x << ", " << y << ") differs outside the changed area";
            }
    }
    const FrameLayout frame = LayOutFrame(0.3f, 1, sizes, width, height);
    EXPECT_TRUE(ChangedArea(frame, frame, width, height).Empty());
}

TEST(FrameLayout, AForwardStepChangesOnlyTheFoldingSide)
{
    const SurfaceSize sizes[kFrameSurfaces] = {{true, 500, 700}, {true, 500, 700}, {true, 500, 700}, {true, 500, 700}};
    struct Case {
        float from, to;
        FrameArea changed;
    } cases[] = {
        {0.0f, 0.1f, {500, 0, 1000, 700}},  // the old right page closes from 500 to 400 columns
        {0.3f, 0.4f, {500, 0, 699, 700}},   // from 199 to 99: the products are single precision
        {0.5f, 0.6f, {400, 0, 500, 700}},   // gone on the right; the new left page opens to 100
        {0.9f, 1.0f, {0, 0, 500, 700}},     // the new left page stands whole
    };
    for (const Case& c : cases) {
        const FrameLayout from = LayOutFrame(c.from, 1, sizes, 1000, 700), to = LayOutFrame(c.to, 1, sizes, 1000, 700);
        const FrameArea r = ChangedArea(from, to, 1000, 700);
        EXPECT_EQ(r.left, c.changed.left) << c.from;
        EXPECT_EQ(r.right, c.changed.right) << c.from;
        EXPECT_EQ(r.top, c.changed.top) << c.from;
        EXPECT_EQ(r.bottom, c.changed.bottom) << c.from;
    }
}

TEST(FrameRules, TheOwnCopiesRulesHoldOnThisPlatform)
{
    StartTestReader();
    const FrameRules& rules = PlatformFrameRules();
    EXPECT_TRUE(rules.narrowing);
    EXPECT_TRUE(rules.widening);
    EXPECT_TRUE(rules.sameSizeCopy);
    EXPECT_TRUE(rules.emptyFold);
    for (int from : {960, 501, 333})
        for (int to : {from * 4 / 5, from * 2 / 5, from / 5})
            EXPECT_NE(PlatformSqueeze(from, to, 700), nullptr) << from << " to " << to;
    EXPECT_EQ(PlatformSqueeze(960, 1, 700), nullptr) << "runs of 32 or more columns are left to the platform";
    EXPECT_EQ(PlatformSqueeze(100, 100, 700), nullptr) << "an unscaled copy is no squeeze";
    EXPECT_EQ(PlatformSqueeze(100, 200, 700), nullptr) << "nor is a stretch";
}

// --- The frames ----------------------------------------------------------------------------------

// 64-bit digests of the rows of a buffer: a frame is compared row by row without holding its
// bytes, and a difference is named by its row.
std::vector<uint64_t> RowDigests(const uint8_t* bits, int stride, int rows)
{
    std::vector<uint64_t> digests;
    digests.push_back(static_cast<uint64_t>(stride) << 32 | static_cast<uint32_t>(rows));
    for (int y = 0; bits && y < rows; ++y) {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        const uint8_t* row = bits + static_cast<intptr_t>(y) * stride;
        for (int i = 0; i + 8 <= stride; i += 8) {
            uint64_t word;
            std::memcpy(&word, row + i, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        for (int i = stride & ~7; i < stride; ++i) h = (h ^ row[i]) * 0x100000001B3ull;
        digests.push_back(h);
    }
    return digests;
}

std::vector<uint64_t> Digests(const CDIB& s) { return RowDigests(s.bits, s.stride, s.bits ? s.height : 0); }

std::vector<uint64_t> WindowDigests(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    CDIB shot;
    if (!shot.Create(window, client.right, client.bottom, 32)) return {};
    HDC dc = GetDC(window);
    BitBlt(shot.dc, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    GdiFlush();
    return Digests(shot);
}

const char* const kParts[] = {"back buffer", "window", "left page", "right page", "old left page", "old right page"};
constexpr int kPartCount = 6;

struct Frame {
    std::string step;
    float progress;
    std::vector<uint64_t> parts[kPartCount];
};

Frame Capture(HWND window, const std::string& step)
{
    Frame f{step, theReader.turn.progress, {}};
    f.parts[0] = Digests(theReader.surfaces.backBuffer);
    f.parts[1] = WindowDigests(window);
    f.parts[2] = Digests(theReader.surfaces.leftPage);
    f.parts[3] = Digests(theReader.surfaces.rightPage);
    f.parts[4] = Digests(theReader.surfaces.oldLeftPage);
    f.parts[5] = Digests(theReader.surfaces.oldRightPage);
    return f;
}

// A text of many short Korean and Latin lines, so that every page is full and differs.
std::wstring WriteBook()
{
    std::wstring text;
    for (int i = 0; i < 600; ++i)
        text += L"줄 " + std::to_wstring(i) + L": 가나다라마바사 \u201C아자차카\u201D the quick brown fox " +
                std::wstring(static_cast<size_t>(i % 17), L'#') + L"\r\n";
    const std::wstring path = TempFolder(L"quillet-frames") + L"\\book.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    const wchar_t bom = 0xFEFF;
    DWORD written = 0;
    WriteFile(file, &bom, 2, &written, nullptr);
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * 2), &written, nullptr);
    CloseHandle(file);
    return path;
}

void WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// A 24-bit picture of shading and stripes, so that every squeezed column shows.
void WriteBitmap(const std::wstring& path, int width, int height, int seed)
{
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + static_cast<size_t>(stride) * height);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &bytes[54 + static_cast<size_t>(y) * stride + 3 * x];
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>((x * 7 + y * 3 + seed * 40) & 0xFF);
            p[2] = static_cast<uint8_t>(((x / 9 + y / 13 + seed) % 2) * 200 + (y & 31));
        }
    WriteFileBytes(path, bytes);
}

// Pictures of every shape, so the pages leave margins of either kind and change size from spread
// to spread; one cannot be decoded and shows black.
std::wstring WritePictures()
{
    const std::wstring folder = TempFolder(L"quillet-frames-pictures");
    WriteBitmap(folder + L"\\a.bmp", 300, 500, 1);
    WriteBitmap(folder + L"\\b.bmp", 640, 360, 2);
    WriteBitmap(folder + L"\\c.bmp", 333, 333, 3);
    WriteBitmap(folder + L"\\d.bmp", 501, 200, 4);
    WriteFileBytes(folder + L"\\e.bmp", {'B', 'M', 1, 2, 3});
    WriteBitmap(folder + L"\\f.bmp", 200, 701, 5);
    WriteBitmap(folder + L"\\g.bmp", 777, 555, 6);
    WriteBitmap(folder + L"\\h.bmp", 400, 400, 7);
    return folder + L"\\a.bmp";
}

// Eight pictures of one size whose fourth cannot be decoded: the page surfaces and snapshots keep
// one size from spread to spread, and the black half is turned from in both modes.
std::wstring WritePicturesOfOneSize()
{
    const std::wstring folder = TempFolder(L"quillet-frames-one-size");
    for (int i = 0; i < 8; ++i) {
        const std::wstring path = folder + L"\\" + std::wstring(1, static_cast<wchar_t>(L'a' + i)) + L".bmp";
        if (i == 3) WriteFileBytes(path, {'B', 'M', 1, 2, 3});
        else WriteBitmap(path, 300, 500, i);
    }
    return folder + L"\\a.bmp";
}

// A snapshot that shows black where it stands and as it folds: every pixel of a bitmap is 0.
::testing::AssertionResult AllBlack(const CDIB& s)
{
    if (!s.bits) return ::testing::AssertionFailure() << "no bitmap";
    GdiFlush();
    const int rowBytes = s.width * s.bitsPerPixel / 8;
    for (int y = 0; y < s.height; ++y)
        for (int i = 0; i < rowBytes; ++i)
            if (s.bits[static_cast<intptr_t>(y) * s.stride + i] != 0)
                return ::testing::AssertionFailure() << "byte " << i << " of row " << y << " is not 0";
    return ::testing::AssertionSuccess();
}

void Tick(HWND window)
{
    SendMessageW(window, WM_TIMER, kAnimationTimerId, 0);
    UpdateWindow(window);
}

// The same reading of a document, frame by frame: two whole turns, a turn broken off by a new one
// after an exposure, and a turn during which the window shrinks and grows back.
std::vector<Frame> ReadThrough(HWND window, const std::wstring& document, int width, int height, int twoPage)
{
    std::vector<Frame> frames;
    for (CDIB* surface : {&theReader.surfaces.leftPage, &theReader.surfaces.rightPage, &theReader.surfaces.oldLeftPage, &theReader.surfaces.oldRightPage}) surface->ReleaseSurface();
    ResizeClient(window, width, height);
    // Whatever the back buffer held must not show: the first frame of a document is made whole.
    if (theReader.surfaces.backBuffer.bits) std::memset(theReader.surfaces.backBuffer.bits, 0x5A, static_cast<size_t>(theReader.surfaces.backBuffer.stride) * theReader.surfaces.backBuffer.height);
    theReader.twoPage = twoPage;
    theReader.turn.progress = 1.0f;
    theReader.turn.animating = false;
    OpenDocument(document.c_str());
    UpdateWindow(window);
    theReader.viewer->GoToPage(2);
    UpdateWindow(window);
    frames.push_back(Capture(window, "opened at page 3"));

    auto turn = [&](int delta, int ticks, const char* name) {
        const bool leftShown = theReader.surfaces.leftPage.bits != nullptr, rightShown = theReader.surfaces.rightPage.bits != nullptr;
        TurnPageBy(delta);
        // A page that showed black folds away black, never as the picture of an earlier spread.
        if (!leftShown) EXPECT_TRUE(AllBlack(theReader.surfaces.oldLeftPage)) << name << ": the old left page";
        if (!rightShown) EXPECT_TRUE(AllBlack(theReader.surfaces.oldRightPage)) << name << ": the old right page";
        UpdateWindow(window);
        frames.push_back(Capture(window, name));
        for (int t = 0; t < ticks; ++t) {
            Tick(window);
            frames.push_back(Capture(window, name));
        }
    };
    turn(+1, 10, "forward");
    turn(-1, 10, "backward");
    turn(+1, 3, "forward, broken off");
    const RECT exposed{width / 3, height / 4, width / 3 + 57, height / 4 + 91};
    InvalidateRect(window, &exposed, FALSE);
    UpdateWindow(window);
    frames.push_back(Capture(window, "exposed"));
    for (int t = 0; t < 2; ++t) {
        Tick(window);
        frames.push_back(Capture(window, "forward, broken off"));
    }
    turn(+1, 10, "forward again, from the middle of the last");
    turn(-1, 4, "backward, then a resize");
    ResizeClient(window, width - 37, height - 23);
    frames.push_back(Capture(window, "resized"));
    for (int t = 0; t < 3; ++t) {
        Tick(window);
        frames.push_back(Capture(window, "resized"));
    }
    ResizeClient(window, width, height);
    for (int t = 0; t < 4; ++t) {
        Tick(window);
        frames.push_back(Capture(window, "size back"));
    }
    return frames;
}

struct FrameCase {
    const char* name;
    bool pictures;
    int width, height, twoPage;
    VectorPath path = VectorPath::Widest;
    bool picturesOfOneSize = false;
};

class Frames : public ::testing::TestWithParam<FrameCase> {
protected:
    void SetUp() override
    {
        window = StartTestReader();
        // The ticks come from the test, each followed by its paint.
        KillTimer(window, kAnimationTimerId);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    void TearDown() override
    {
        UseFrameCalls(theReader.surfaces, theReader.turn, FrameCalls::Own);
        UseVectorPath(VectorPath::Widest);
        SetTimer(window, kAnimationTimerId, kAnimationPeriodMs, nullptr);
    }
    HWND window = nullptr;
};

TEST_P(Frames, OwnCopiesMakeTheFramesOfThePlatformsCalls)
{
    const FrameCase& c = GetParam();
    const std::wstring document = c.picturesOfOneSize ? WritePicturesOfOneSize() : c.pictures ? WritePictures() : WriteBook();

    UseFrameCalls(theReader.surfaces, theReader.turn, FrameCalls::PlatformOnly);
    const std::vector<Frame> expected = ReadThrough(window, document, c.width, c.height, c.twoPage);
    UseFrameCalls(theReader.surfaces, theReader.turn, FrameCalls::Own);
    UseVectorPath(c.path);
    const FrameCounts before = theReader.surfaces.frameCounts;
    const std::vector<Frame> seen = ReadThrough(window, document, c.width, c.height, c.twoPage);
    const FrameCounts after = theReader.surfaces.frameCounts;

    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        for (int part = 0; part < kPartCount; ++part) {
            const std::vector<uint64_t>& a = expected[i].parts[part];
            const std::vector<uint64_t>& b = seen[i].parts[part];
            ASSERT_FALSE(a.empty()) << kParts[part] << " was read";
            if (a == b) continue;
            size_t row = 0;
            while (row < a.size() && row < b.size() && a[row] == b[row]) ++row;
            FAIL() << "frame " << i << " (" << seen[i].step << ", progress " << seen[i].progress << "): the "
                   << kParts[part] << " differs " << (row == 0 ? "in its size" : "first in row " + std::to_string(row - 1));
        }
    }
    EXPECT_GT(after.ownFrames - before.ownFrames, seen.size() / 2) << "the own copies made the frames";
    EXPECT_GT(after.ownSnapshots - before.ownSnapshots, 0u) << "and the snapshots";
}

const FrameCase kFrameCases[] = {
    {"text_1000x700_two", false, 1000, 700, 1},
    {"text_1000x700_single", false, 1000, 700, 0},
    {"text_801x603_two", false, 801, 603, 1},
    {"text_801x603_single", false, 801, 603, 0},
    {"text_1222x917_two", false, 1222, 917, 1},
    {"text_640x480_single", false, 640, 480, 0},
    {"pictures_1000x700_two", true, 1000, 700, 1},
    {"pictures_1000x700_single", true, 1000, 700, 0},
    {"pictures_801x603_two", true, 801, 603, 1},
    {"pictures_801x603_single", true, 801, 603, 0},
    {"pictures_1222x917_two", true, 1222, 917, 1},
    {"text_1000x700_two_sse2", false, 1000, 700, 1, VectorPath::Sse2Only},
    {"pictures_801x603_single_sse2", true, 801, 603, 0, VectorPath::Sse2Only},
    {"pictures_of_one_size_1000x700_two", true, 1000, 700, 1, VectorPath::Widest, true},
    {"pictures_of_one_size_801x603_single", true, 801, 603, 0, VectorPath::Widest, true},
};

INSTANTIATE_TEST_SUITE_P(EveryFrame, Frames, ::testing::ValuesIn(kFrameCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// --- Spreads read ahead --------------------------------------------------------------------------

CViewerPicture* PictureViewer() { return dynamic_cast<CViewerPicture*>(theReader.viewer.get()); }

// What a render step shows: the two page surfaces and the title.
struct Shown {
    std::vector<uint64_t> left, right;
    std::wstring title;
    bool operator==(const Shown& other) const { return left == other.left && right == other.right && title == other.title; }
};

Shown ShownNow(HWND window)
{
    GdiFlush();
    wchar_t title[1024] = {};
    GetWindowTextW(window, title, 1024);
    return {Digests(theReader.surfaces.leftPage), Digests(theReader.surfaces.rightPage), title};
}

// Turns forward while the worker is held, so the turn surely finds the spread not yet made and
// has to wait: a second thread lets the worker go only once the turn waits for it.
void TurnWhileTheWorkerIsHeld(HWND window, PictureReadAhead& ahead)
{
    std::atomic<bool> turned{false};
    std::thread release([&ahead, &turned] {
        // A turn that does not wait (nothing read ahead) ends the thread too, and the test fails.
        while (!ahead.TakeIsWaiting() && !turned) std::this_thread::yield();
        ahead.HoldWorker(false);
    });
    TurnPageBy(+1);
    UpdateWindow(window);
    turned = true;
    release.join();
}

// ResizeAtTheTurn and ModeChangeAtTheTurn are not painted before the turn: the turn's paint is the
// first at the new size or mode, so what was read ahead for the old one must not be taken.
enum class Between { Nothing, Resize, ModeChange, FullScreen, ResizeAtTheTurn, ModeChangeAtTheTurn };

struct AheadCase {
    const char* name;
    int twoPage;
    Between between;
    bool turnBeforeTheWorkerEnds;
};

class ReadAhead : public ::testing::TestWithParam<AheadCase> {
protected:
    void SetUp() override
    {
        window = StartTestReader();
        KillTimer(window, kAnimationTimerId);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    void TearDown() override
    {
        if (theReader.fullScreen) ToggleFullScreen();
        if (CViewerPicture* viewer = PictureViewer()) viewer->readAhead.HoldWorker(false);
        SetTimer(window, kAnimationTimerId, kAnimationPeriodMs, nullptr);
    }
    HWND window = nullptr;
};

// Every forward turn through pictures of every shape (one of which shows black) takes the spread
// read ahead, also when the window size, the mode or full screen changed after it was read ahead
// and before the turn, and whether the turn comes before or after the worker has ended; the pages
// and the title are those of making the same spread again by decoding it.
TEST_P(ReadAhead, ATurnShowsWhatDecodingAtTheTurnShows)
{
    const AheadCase& c = GetParam();
    ResizeClient(window, 801, 603);
    theReader.twoPage = c.twoPage;
    OpenDocument(WritePictures().c_str());
    UpdateWindow(window);
    CViewerPicture* viewer = PictureViewer();
    ASSERT_NE(viewer, nullptr);
    PictureReadAhead& ahead = viewer->readAhead;
    const auto nextSpreadExists = [viewer] { return theReader.currentPage + (theReader.twoPage ? 2 : 1) < viewer->PageCount(); };
    int turns = 0;
    while (nextSpreadExists()) {
        SCOPED_TRACE("from page " + std::to_string(theReader.currentPage) + (theReader.twoPage ? ", two pages" : ""));
        ahead.WaitUntilIdle();
        EXPECT_TRUE(ahead.Holds()) << "the next spread is read ahead";
        // Held, the worker leaves the spread that the paint below reads ahead unmade until the turn.
        if (c.turnBeforeTheWorkerEnds) ahead.HoldWorker(true);
        switch (c.between) {
        case Between::Nothing:
            if (c.turnBeforeTheWorkerEnds) viewer->Refresh();
            break;
        case Between::Resize: ResizeClient(window, turns % 2 ? 801 : 777, turns % 2 ? 603 : 555); break;
        case Between::ResizeAtTheTurn: SetClientSize(window, turns % 2 ? 801 : 777, turns % 2 ? 603 : 555); break;
        case Between::ModeChange:
        case Between::ModeChangeAtTheTurn:
            theReader.twoPage = !theReader.twoPage;
            viewer->Refresh();
            break;
        case Between::FullScreen: ToggleFullScreen(); break;
        }
        const bool atTheTurn = c.between == Between::ResizeAtTheTurn || c.between == Between::ModeChangeAtTheTurn;
        if (!atTheTurn) UpdateWindow(window);
        if (!nextSpreadExists()) break;
        const int taken = ahead.taken;
        if (c.turnBeforeTheWorkerEnds) TurnWhileTheWorkerIsHeld(window, ahead);
        else {
            ahead.WaitUntilIdle();
            TurnPageBy(+1);
            UpdateWindow(window);
        }
        if (atTheTurn) EXPECT_EQ(ahead.taken, taken) << "what was read ahead for the old state is dropped";
        else EXPECT_EQ(ahead.taken, taken + 1) << "the turn took the spread read ahead";
        const Shown readAhead = ShownNow(window);
        viewer->Refresh();
        UpdateWindow(window);
        EXPECT_EQ(ahead.taken, taken + (atTheTurn ? 0 : 1)) << "the same spread made again is decoded";
        EXPECT_TRUE(ShownNow(window) == readAhead);
        ++turns;
    }
    ahead.HoldWorker(false);
    UpdateWindow(window);
    ahead.WaitUntilIdle();
    EXPECT_GE(turns, 3);
    EXPECT_FALSE(ahead.Holds()) << "the last spread has nothing after it";
}

const AheadCase kAheadCases[] = {
    {"two_after", 1, Between::Nothing, false},
    {"two_before", 1, Between::Nothing, true},
    {"single_after", 0, Between::Nothing, false},
    {"single_before", 0, Between::Nothing, true},
    {"resize_after", 1, Between::Resize, false},
    {"resize_before", 0, Between::Resize, true},
    {"mode_change_after", 1, Between::ModeChange, false},
    {"mode_change_before", 0, Between::ModeChange, true},
    {"full_screen_after", 0, Between::FullScreen, false},
    {"full_screen_before", 1, Between::FullScreen, true},
    {"resize_at_the_turn", 1, Between::ResizeAtTheTurn, false},
    {"mode_change_at_the_turn", 0, Between::ModeChangeAtTheTurn, false},
};

INSTANTIATE_TEST_SUITE_P(PictureTurns, ReadAhead, ::testing::ValuesIn(kAheadCases),
                         [](const ::testing::TestParamInfo<AheadCase>& info) { return std::string(info.param.name); });


// --- What the read-ahead must not show, and must not wait for ---------------------------------

// Reads a file's last write time, or sets it.
FILETIME LastWrite(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

void SetLastWrite(const std::wstring& path, FILETIME time)
{
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

// Ten seconds after the file's last write, as a program that writes it again later leaves it.
void MarkWrittenLater(const std::wstring& path)
{
    FILETIME time = LastWrite(path);
    ULARGE_INTEGER t{{time.dwLowDateTime, time.dwHighDateTime}};
    t.QuadPart += 10ull * 10000000ull;
    SetLastWrite(path, {t.LowPart, t.HighPart});
}

std::vector<uint8_t> FileBytes(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

// Writes the file in place while a reader keeps it open, as an archiver rewriting it does.
void RewriteInPlace(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

class AheadFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = StartTestReader();
        KillTimer(window, kAnimationTimerId);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ResizeClient(window, 801, 603);
        theReader.twoPage = 1;
    }
    void TearDown() override
    {
        PictureReadAhead::BlockDecodes(false);
        if (CViewerPicture* viewer = PictureViewer()) {
            viewer->readAhead.HoldWorker(false);
            viewer->readAhead.WaitUntilIdle();
        }
        SetTimer(window, kAnimationTimerId, kAnimationPeriodMs, nullptr);
    }
    // Opens the document and shows its first spread; the read-ahead of the next one starts.
    CViewerPicture* Open(const std::wstring& path)
    {
        OpenDocument(path.c_str());
        UpdateWindow(window);
        return PictureViewer();
    }
    // The spread shown, and that it is what decoding it again at this moment shows.
    Shown ShownAndDecodedAgain(CViewerPicture& viewer)
    {
        const Shown shown = ShownNow(window);
        const int taken = viewer.readAhead.taken;
        viewer.Refresh();
        UpdateWindow(window);
        EXPECT_EQ(viewer.readAhead.taken, taken) << "the same spread made again is decoded";
        EXPECT_TRUE(ShownNow(window) == shown) << "what the turn showed is what decoding at the turn shows";
        return shown;
    }
    HWND window = nullptr;
};

// Six pictures of different sizes in a folder of their own; c.bmp is the left page of the
// second spread.
std::wstring WriteSixPictures(const std::wstring& name)
{
    const std::wstring folder = TempFolder(name.c_str());
    const int sizes[][2] = {{300, 500}, {640, 360}, {333, 333}, {501, 200}, {200, 701}, {400, 400}};
    for (int i = 0; i < 6; ++i)
        WriteBitmap(folder + L"\\" + std::wstring(1, static_cast<wchar_t>(L'a' + i)) + L".bmp", sizes[i][0], sizes[i][1], i + 1);
    return folder;
}

// The six pictures of folder stored in pictures.zip, and in pictures.zip.other the same with
// picture changed (written anew at width x height, of the same size as before, so that every
// entry keeps its place). Gives the archive's path, or empty when it could not be written.
std::wstring ZipSixPicturesTwice(const std::wstring& folder, wchar_t changed, int width, int height)
{
    ZipWriter zip, other;
    for (wchar_t n = L'a'; n <= L'f'; ++n) {
        const std::wstring path = folder + L"\\" + std::wstring(1, n) + L".bmp";
        const std::string name(1, static_cast<char>(n));
        zip.Add(name + ".bmp", FileBytes(path), false);
        if (n == changed) WriteBitmap(path, width, height, 9);
        other.Add(name + ".bmp", FileBytes(path), false);
    }
    const std::wstring document = folder + L"\\pictures.zip";
    const std::string narrow(document.begin(), document.end());
    if (!zip.Save(narrow.c_str()) || !other.Save((narrow + ".other").c_str())) return L"";
    return document;
}

enum class DiskChange { Locked, HalfWritten, Deleted, Replaced, RewrittenSameSize, ArchiveRewritten };

struct DiskCase {
    const char* name;
    DiskChange change;
    bool leftShows;    // the left page of the second spread shows a picture at the turn
    bool takenIsPart;  // the spread is taken, and only its failed picture decoded at the turn
};

class AheadOnDisk : public AheadFixture, public ::testing::WithParamInterface<DiskCase> {};

// A picture read ahead and then locked, still being written, deleted, replaced or rewritten (or
// the archive rewritten around it) before the turn shows at the turn what is on disk then: what
// decoding at the turn shows, never a black page the worker failed to read or the old picture.
TEST_P(AheadOnDisk, TheTurnShowsWhatIsOnDiskAtTheTurn)
{
    const DiskCase& c = GetParam();
    const std::wstring folder = WriteSixPictures(L"quillet-ahead-disk-" + std::wstring(c.name, c.name + std::strlen(c.name)));
    const std::wstring picture = folder + L"\\c.bmp";
    const std::vector<uint8_t> whole = FileBytes(picture);
    std::wstring document = folder + L"\\a.bmp";
    if (c.change == DiskChange::ArchiveRewritten) {
        // Stored entries of one size: the archive written again with another c.bmp keeps every
        // entry where it was, and only that entry's bytes differ.
        document = ZipSixPicturesTwice(folder, L'c', 333, 333);
        ASSERT_FALSE(document.empty());
    }
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (c.change == DiskChange::Locked) {
        // Held open without sharing, as a program that writes it holds it.
        lock = CreateFileW(picture.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    }
    if (c.change == DiskChange::HalfWritten)
        WriteFileBytes(picture, std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));

    CViewerPicture* viewer = Open(document);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->PageCount(), 6);
    PictureReadAhead& ahead = viewer->readAhead;
    ahead.WaitUntilIdle();
    ASSERT_TRUE(ahead.Holds()) << "the second spread is read ahead";

    switch (c.change) {
    case DiskChange::Locked: CloseHandle(lock); break;
    case DiskChange::HalfWritten: WriteFileBytes(picture, whole); break;
    case DiskChange::Deleted: ASSERT_TRUE(DeleteFileW(picture.c_str())); break;
    case DiskChange::Replaced: WriteBitmap(picture, 640, 480, 9); break;
    case DiskChange::RewrittenSameSize:
        WriteBitmap(picture, 333, 333, 9);
        MarkWrittenLater(picture);
        break;
    case DiskChange::ArchiveRewritten:
        RewriteInPlace(document, FileBytes(document + L".other"));
        MarkWrittenLater(document);
        break;
    }
    const int taken = ahead.taken;
    TurnPageBy(+1);
    UpdateWindow(window);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_EQ(ahead.taken, taken + (c.takenIsPart ? 1 : 0)) << "a spread whose file changed is decoded at the turn";
    const Shown shown = ShownAndDecodedAgain(*viewer);
    EXPECT_EQ(theReader.surfaces.leftPage.bits != nullptr, c.leftShows);
    EXPECT_NE(theReader.surfaces.rightPage.bits, nullptr) << "d.bmp shows";
    if (c.change != DiskChange::Deleted) {
        // The picture as it is now, made in a folder where nothing changed under the read-ahead.
        const std::wstring same = WriteSixPictures(L"quillet-ahead-disk-unchanged");
        CopyFileW(picture.c_str(), (same + L"\\c.bmp").c_str(), FALSE);
        CViewerPicture* unchanged = Open(same + L"\\a.bmp");
        ASSERT_NE(unchanged, nullptr);
        unchanged->GoToPage(2);
        UpdateWindow(window);
        EXPECT_TRUE(ShownNow(window).left == shown.left) << "the left page is the picture on disk at the turn";
    }
}

const DiskCase kDiskCases[] = {
    {"locked", DiskChange::Locked, true, true},
    {"half_written", DiskChange::HalfWritten, true, false},
    {"deleted", DiskChange::Deleted, false, false},
    {"replaced", DiskChange::Replaced, true, false},
    {"rewritten_same_size", DiskChange::RewrittenSameSize, true, false},
    {"archive_rewritten", DiskChange::ArchiveRewritten, true, false},
};

INSTANTIATE_TEST_SUITE_P(ReadAheadAndDisk, AheadOnDisk, ::testing::ValuesIn(kDiskCases),
                         [](const ::testing::TestParamInfo<DiskCase>& info) { return std::string(info.param.name); });

using AheadWorker = AheadFixture;

// Back then forward at once while the worker is still inside the decode of the spread turned
// away from: neither turn waits for it, the stale picture is never scaled, and both spreads show
// what decoding at the turn shows.
TEST_F(AheadWorker, BackThenForwardWaitForNoStalePicture)
{
    CViewerPicture* viewer = Open(WriteSixPictures(L"quillet-ahead-back") + L"\\a.bmp");
    ASSERT_NE(viewer, nullptr);
    PictureReadAhead& ahead = viewer->readAhead;
    ahead.WaitUntilIdle();
    PictureReadAhead::BlockDecodes(true);
    TurnPageBy(+1);
    UpdateWindow(window);
    ASSERT_EQ(ahead.taken, 1);
    ASSERT_TRUE(PictureReadAhead::WaitForBlockedDecode(10000)) << "the worker decodes the third spread";
    BlockWatchdog watchdog(10000);

    TurnPageBy(-1);
    UpdateWindow(window);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_TRUE(WorkerStillBlocked()) << "the backward turn waited for the worker";
    TurnPageBy(+1);
    UpdateWindow(window);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_TRUE(WorkerStillBlocked()) << "the forward turn waited for the worker's stale picture";
    EXPECT_EQ(ahead.taken, 1) << "the spread queued behind the stale picture was decoded at the turn";
    watchdog.Finish();
    ShownAndDecodedAgain(*viewer);

    PictureReadAhead::BlockDecodes(false);
    ahead.WaitUntilIdle();
    EXPECT_TRUE(ahead.Holds()) << "the worker went on to the spread after the one shown";
    TurnPageBy(+1);
    UpdateWindow(window);
    EXPECT_EQ(ahead.taken, 2);
    ShownAndDecodedAgain(*viewer);
}

// The worker reads the pictures itself, after the window's thread handed the work over: a picture
// changed in between, in a folder or inside an archive the worker opens on its own, shows at the
// turn what is on disk then, and a picture that was locked at the hand-over and free again by the
// worker's read is read ahead whole.
TEST_F(AheadWorker, APictureChangedBeforeTheWorkersReadShowsWhatIsOnDisk)
{
    enum class Change { Rewritten, ArchiveRewritten, Unlocked };
    const struct {
        const char* name;
        Change change;
        bool taken;
    } cases[] = {
        {"rewritten", Change::Rewritten, false},
        {"archive rewritten", Change::ArchiveRewritten, false},
        {"unlocked", Change::Unlocked, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring folder = WriteSixPictures(L"quillet-ahead-before-read");
        const std::wstring picture = folder + L"\\e.bmp";
        std::wstring document = folder + L"\\a.bmp";
        if (c.change == Change::ArchiveRewritten) {
            // Stored entries of one size: only e.bmp's bytes differ in the archive written again.
            document = ZipSixPicturesTwice(folder, L'e', 200, 701);
            ASSERT_FALSE(document.empty());
        }
        CViewerPicture* viewer = Open(document);
        ASSERT_NE(viewer, nullptr);
        PictureReadAhead& ahead = viewer->readAhead;
        ahead.WaitUntilIdle();
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (c.change == Change::Unlocked) {
            lock = CreateFileW(picture.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }
        // Held, the worker has not read the third spread that this turn's paint hands over.
        ahead.HoldWorker(true);
        TurnPageBy(+1);
        UpdateWindow(window);
        ASSERT_EQ(ahead.taken, 1);
        switch (c.change) {
        case Change::Rewritten:
            WriteBitmap(picture, 200, 701, 9);
            MarkWrittenLater(picture);
            break;
        case Change::ArchiveRewritten:
            RewriteInPlace(document, FileBytes(document + L".other"));
            MarkWrittenLater(document);
            break;
        case Change::Unlocked: CloseHandle(lock); break;
        }
        ahead.HoldWorker(false);
        ahead.WaitUntilIdle();
        ASSERT_TRUE(ahead.Holds());
        TurnPageBy(+1);
        UpdateWindow(window);
        EXPECT_EQ(theReader.currentPage, 4);
        EXPECT_EQ(ahead.taken, c.taken ? 2 : 1) << "a spread whose file changed is decoded at the turn";
        const Shown shown = ShownAndDecodedAgain(*viewer);
        ASSERT_NE(theReader.surfaces.leftPage.bits, nullptr);
        // The picture as it is now, in a folder where nothing changed under the read-ahead.
        const std::wstring same = WriteSixPictures(L"quillet-ahead-before-read-unchanged");
        CopyFileW(picture.c_str(), (same + L"\\e.bmp").c_str(), FALSE);
        CViewerPicture* unchanged = Open(same + L"\\a.bmp");
        ASSERT_NE(unchanged, nullptr);
        unchanged->GoToPage(4);
        UpdateWindow(window);
        EXPECT_TRUE(ShownNow(window).left == shown.left) << "the left page is the picture on disk at the turn";
    }
}

// Turns back and forth through pictures of every shape (one shows black), straight back onto the
// spread just left, back onto a spread the worker read behind, with the mode or the window size
// changed in between and with or without waiting for the worker: every spread shows what decoding
// it at the turn shows. Steps: F and B turn, W waits for the worker, M changes the mode, S the size.
TEST_F(AheadWorker, BackTurnsShowWhatDecodingAtTheTurnShows)
{
    const struct {
        const char* steps;
        int twoPage;
    } cases[] = {
        {"WFBWFBFWBWB", 1},
        {"WFWFBFBBWFFWBB", 0},
        {"WFWFMBWBMWFB", 1},
        {"WFWFSBWBSFWB", 0},
        {"FFBFBBFFBB", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        theReader.twoPage = c.twoPage;
        ResizeClient(window, 801, 603);
        CViewerPicture* viewer = Open(WritePictures());
        ASSERT_NE(viewer, nullptr);
        PictureReadAhead& ahead = viewer->readAhead;
        int sizes = 0, backTakes = 0;
        bool waited = false;
        for (const char* step = c.steps; *step; ++step) {
            SCOPED_TRACE(std::string("step ") + std::to_string(step - c.steps) + " at page " + std::to_string(theReader.currentPage));
            switch (*step) {
            case 'W': ahead.WaitUntilIdle(); waited = true; continue;
            case 'M':
                theReader.twoPage = !theReader.twoPage;
                viewer->Refresh();
                UpdateWindow(window);
                continue;
            case 'S':
                ++sizes;
                ResizeClient(window, sizes % 2 ? 777 : 801, sizes % 2 ? 555 : 603);
                continue;
            }
            const int before = ahead.taken + ahead.takenKept, page = theReader.currentPage;
            TurnPageBy(*step == 'F' ? +1 : -1);
            UpdateWindow(window);
            if (theReader.currentPage == page) continue;
            const bool took = ahead.taken + ahead.takenKept == before + 1;
            if (*step == 'B' && took) ++backTakes;
            if (*step == 'B' && waited) EXPECT_TRUE(took) << "a turn back onto a spread held takes it";
            waited = false;
            ShownAndDecodedAgain(*viewer);
        }
        EXPECT_GE(backTakes, 2);
    }
}

// A spread kept for the turn back whose picture changed on disk since it was read is decoded at
// the turn back, and shows what is on disk then.
TEST_F(AheadWorker, ABackTurnOntoAPictureChangedOnDiskShowsWhatIsOnDisk)
{
    const std::wstring folder = WriteSixPictures(L"quillet-ahead-back-changed");
    CViewerPicture* viewer = Open(folder + L"\\a.bmp");
    ASSERT_NE(viewer, nullptr);
    PictureReadAhead& ahead = viewer->readAhead;
    ahead.WaitUntilIdle();
    TurnPageBy(+1);
    UpdateWindow(window);
    ahead.WaitUntilIdle();
    ASSERT_TRUE(ahead.Holds({0, 1, 801, 603})) << "the spread turned away from is kept";
    WriteBitmap(folder + L"\\a.bmp", 300, 500, 9);
    MarkWrittenLater(folder + L"\\a.bmp");
    const int kept = ahead.takenKept;
    TurnPageBy(-1);
    UpdateWindow(window);
    EXPECT_EQ(theReader.currentPage, 0);
    EXPECT_EQ(ahead.takenKept, kept) << "the kept spread whose file changed is decoded at the turn";
    const Shown shown = ShownAndDecodedAgain(*viewer);
    const std::wstring same = WriteSixPictures(L"quillet-ahead-back-changed-unchanged");
    CopyFileW((folder + L"\\a.bmp").c_str(), (same + L"\\a.bmp").c_str(), FALSE);
    ASSERT_NE(Open(same + L"\\a.bmp"), nullptr);
    EXPECT_TRUE(ShownNow(window).left == shown.left) << "the left page is the picture on disk at the turn";

    // And unchanged, the turn straight back takes the spread kept, the pages shown before.
    CViewerPicture* again = PictureViewer();
    again->readAhead.WaitUntilIdle();
    const Shown first = ShownNow(window);
    TurnPageBy(+1);
    UpdateWindow(window);
    const int keptBefore = again->readAhead.takenKept;
    TurnPageBy(-1);
    UpdateWindow(window);
    EXPECT_EQ(again->readAhead.takenKept, keptBefore + 1);
    EXPECT_TRUE(ShownNow(window) == first);
    ShownAndDecodedAgain(*again);
}

// A jump onto a spread of two pictures, from a folder and from an archive, decodes the second on
// a thread of its own: the pages and the title are those of decoding the two one after the other.
TEST_F(AheadWorker, AJumpDecodingBothHalvesAtOnceShowsWhatOneAfterTheOtherShows)
{
    const std::wstring folder = WriteSixPictures(L"quillet-ahead-jump");
    ZipWriter zip;
    for (wchar_t n = L'a'; n <= L'f'; ++n)
        zip.Add(std::string(1, static_cast<char>(n)) + ".bmp", FileBytes(folder + L"\\" + std::wstring(1, n) + L".bmp"), true);
    const std::wstring archive = folder + L"\\pictures.zip";
    ASSERT_TRUE(zip.Save(std::string(archive.begin(), archive.end()).c_str()));
    for (const std::wstring& document : {folder + L"\\a.bmp", archive}) {
        SCOPED_TRACE(std::string(document.begin(), document.end()));
        CViewerPicture* viewer = Open(document);
        ASSERT_NE(viewer, nullptr);
        for (int page : {4, 2, 0, 5}) {
            SCOPED_TRACE(page);
            viewer->readAhead.Drop();
            const unsigned made = theReader.surfaces.frameCounts.sidePages;
            viewer->GoToPage(page);
            UpdateWindow(window);
            EXPECT_EQ(theReader.surfaces.frameCounts.sidePages, made + 1) << "the second picture was made on a thread of its own";
            const Shown atOnce = ShownNow(window);
            theReader.surfaces.sideDecode = false;
            viewer->readAhead.Drop();
            viewer->Refresh();
            UpdateWindow(window);
            theReader.surfaces.sideDecode = true;
            EXPECT_EQ(theReader.surfaces.frameCounts.sidePages, made + 1);
            EXPECT_TRUE(ShownNow(window) == atOnce) << "decoded one after the other";
        }
    }
}

// A minimise and restore, and a refresh at the same size and mode, render the spread shown again
// and keep the next spread made already; the turn then takes it.
TEST_F(AheadWorker, ARenderOfTheSameSpreadKeepsTheNextOne)
{
    for (bool minimise : {true, false}) {
        SCOPED_TRACE(minimise ? "minimise and restore" : "refresh");
        CViewerPicture* viewer = Open(WriteSixPictures(L"quillet-ahead-keep") + L"\\a.bmp");
        ASSERT_NE(viewer, nullptr);
        PictureReadAhead& ahead = viewer->readAhead;
        ahead.WaitUntilIdle();
        ASSERT_TRUE(ahead.Holds());
        // Held, the worker could make nothing again before the turn.
        ahead.HoldWorker(true);
        if (minimise) {
            ShowWindow(window, SW_MINIMIZE);
            PumpMessages();
            ShowWindow(window, SW_RESTORE);
            PumpMessages();
        } else {
            viewer->Refresh();
        }
        UpdateWindow(window);
        EXPECT_FALSE(theReader.turn.needsRender) << "the spread was rendered again";
        // Else the turn would wait for the held worker.
        ASSERT_TRUE(ahead.Holds()) << "the next spread is kept";
        const int taken = ahead.taken;
        TurnPageBy(+1);
        UpdateWindow(window);
        EXPECT_EQ(ahead.taken, taken + 1) << "the turn took the spread kept";
        ahead.HoldWorker(false);
        ShownAndDecodedAgain(*viewer);
    }
}

// A worker inside a decode that does not return holds up no turn, no open of another document
// and no exit (the exit's own test program shows it): the open leaves the worker to end by itself,
// and a turn in the new document does not wait for it.
TEST_F(AheadWorker, ADecodeThatDoesNotReturnHoldsUpNoOpenAndNoTurn)
{
    const std::wstring folder = WriteSixPictures(L"quillet-ahead-stuck");
    CViewerPicture* viewer = Open(folder + L"\\a.bmp");
    ASSERT_NE(viewer, nullptr);
    viewer->readAhead.WaitUntilIdle();
    PictureReadAhead::BlockDecodes(true);
    TurnPageBy(+1);
    UpdateWindow(window);
    ASSERT_TRUE(PictureReadAhead::WaitForBlockedDecode(10000));
    BlockWatchdog watchdog(10000);

    const std::wstring other = WriteSixPictures(L"quillet-ahead-stuck-other");
    viewer = Open(other + L"\\a.bmp");
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(WorkerStillBlocked()) << "the open waited for the old document's worker";
    EXPECT_EQ(PictureReadAhead::WorkersHoldingPictures(), 1) << "the new worker waits for the old one's picture";
    TurnPageBy(+1);
    UpdateWindow(window);
    EXPECT_EQ(theReader.currentPage, 2);
    EXPECT_TRUE(WorkerStillBlocked()) << "the turn waited for a worker";
    EXPECT_EQ(viewer->readAhead.taken, 0);
    watchdog.Finish();
    ShownAndDecodedAgain(*viewer);

    PictureReadAhead::BlockDecodes(false);
    viewer->readAhead.WaitUntilIdle();
    EXPECT_TRUE(viewer->readAhead.Holds()) << "the new worker goes on once the old one's picture is gone";
}

// A picture decoded at the turn that fails for the memory the read-ahead holds waits for the
// worker's picture to go and is decoded again: it shows, as it shows with the memory. Here the
// worker holds a 4000 x 6000 picture it no longer needs, and the address space is left without a
// free block of 16 MB, in which the 30 MB of the next picture's file cannot be read. (The picture
// is small, with a long tail after its pixels: Wine decodes into memory of its own, which the
// squeeze would take and the worker's picture not give back.)
TEST_F(AheadWorker, APictureThatFailsForTheReadAheadsMemoryIsDecodedAgain)
{
    const std::wstring folder = TempFolder(L"quillet-ahead-memory-tail");
    WriteBitmap(folder + L"\\a.bmp", 300, 500, 1);
    WriteBitmap(folder + L"\\b.bmp", 300, 500, 2);
    WriteBitmap(folder + L"\\c.bmp", 4000, 6000, 3);
    WriteBitmap(folder + L"\\d.bmp", 300, 500, 4);
    WriteBitmap(folder + L"\\e.bmp", 500, 700, 5);
    std::vector<uint8_t> tailed = FileBytes(folder + L"\\e.bmp");
    tailed.resize(tailed.size() + (30u << 20));
    WriteFileBytes(folder + L"\\e.bmp", tailed);
    WriteBitmap(folder + L"\\f.bmp", 300, 500, 6);
    PictureReadAhead::BlockDecodes(true);
    CViewerPicture* viewer = Open(folder + L"\\a.bmp");
    ASSERT_NE(viewer, nullptr);
    PictureReadAhead& ahead = viewer->readAhead;
    ASSERT_TRUE(PictureReadAhead::WaitForBlockedDecode(20000)) << "the worker holds c.bmp";
    // The worker is let go only once the window's thread waits for it, within a time limit. The
    // thread ends only after the squeeze: under Wine a thread's end needs address space.
    std::atomic<bool> squeezed{true};
    std::thread release([&ahead, &squeezed] {
        for (int i = 0; i < 2000 && !ahead.TakeIsWaiting(); ++i) Sleep(5);
        PictureReadAhead::BlockDecodes(false);
        for (int i = 0; i < 2000 && squeezed; ++i) Sleep(5);
    });
    {
        const AddressSpaceSqueeze squeeze(4u << 20, 16u << 20);
        viewer->GoToPage(4);
        UpdateWindow(window);
    }
    squeezed = false;
    release.join();
    EXPECT_EQ(theReader.currentPage, 4);
    EXPECT_NE(theReader.surfaces.leftPage.bits, nullptr) << "e.bmp shows, not black";
    ShownAndDecodedAgain(*viewer);
}

}  // namespace
