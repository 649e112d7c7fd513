#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "reader/font_face.h"
#include "reader/font_setting.h"
#include "viewer/dpi_scale.h"
#include "viewer/text/text_page_geometry.h"
#include "viewer/text/text_paging.h"

namespace {

constexpr int kScreenDpis[] = {120, 144, 168, 192, 240, 288};

TEST(DpiScale, RoundsHalvesAwayFromZeroAsMulDiv)
{
    struct Case { const char* name; int pixels, to, from, scaled; } cases[] = {
        {"the font at 125 %", 20, 120, 96, 25},
        {"the font at 150 %", 20, 144, 96, 30},
        {"a half rounds up", 10, 120, 96, 13},
        {"another half", 30, 120, 96, 38},
        {"below a half", 1, 120, 96, 1},
        {"a negative height", -20, 144, 96, -30},
        {"a negative half rounds down", -10, 120, 96, -13},
        {"back from 150 %", 30, 96, 144, 20},
        {"a half back from 200 %", 1, 96, 192, 1},
        {"a negative divisor", 7, 1, -2, -4},
        {"zero", 0, 144, 96, 0},
        {"no divisor", 20, 144, 0, -1},
        {"beyond the int range", INT_MAX, 2, 1, -1},
        {"the least int", INT_MIN, 1, 1, -1},
        {"the largest int", INT_MAX, 1, 1, INT_MAX},
        {"large but in range", 1000000000, 2, 3, 666666667},
    };
    for (const Case& c : cases) EXPECT_EQ(ScalePixels(c.pixels, c.to, c.from), c.scaled) << c.name;
}

TEST(DpiScale, SizesStayAsGivenAt96AndWhereTheDpiIsUnknown)
{
    for (int pixels = -5000; pixels <= 5000; ++pixels) {
        ASSERT_EQ(ScaleToDpi(pixels, 96), pixels);
        ASSERT_EQ(ScaleFromDpi(pixels, 96), pixels);
        ASSERT_EQ(ScaleToDpi(pixels, 0), pixels);
        ASSERT_EQ(ScaleFromDpi(pixels, -1), pixels);
    }
    EXPECT_EQ(ScaleToDpi(INT_MAX, 96), INT_MAX);
}

// A font the user chose on a scaled screen is stored at 96 DPI and shown there again: going to a
// DPI of 96 or more and back gives every size back.
TEST(DpiScale, SizesComeBackFromEveryScreenDpi)
{
    for (const int dpi : kScreenDpis)
        for (int size = -2000; size <= 2000; ++size) ASSERT_EQ(ScaleFromDpi(ScaleToDpi(size, dpi), dpi), size) << dpi;
}

TEST(DpiScale, PagesAreHalfTheClientAtLeast200PixelsScaled)
{
    struct Case { int clientWidth, clientHeight, dpi, pageWidth, pageHeight; } cases[] = {
        {300, 150, 96, 200, 200}, {1000, 700, 96, 500, 700}, {401, 199, 96, 200, 200}, {1001, 201, 96, 500, 201},
        {300, 150, 192, 400, 400}, {1000, 700, 144, 500, 700}, {700, 250, 144, 350, 300}, {500, 260, 120, 250, 260},
        {498, 249, 120, 250, 250}, {0, 0, 96, 200, 200},
    };
    for (const Case& c : cases) {
        const PageSize page = PageSizeFor(c.clientWidth, c.clientHeight, c.dpi);
        EXPECT_EQ(page.width, c.pageWidth) << c.clientWidth << "x" << c.clientHeight << " at " << c.dpi;
        EXPECT_EQ(page.height, c.pageHeight) << c.clientWidth << "x" << c.clientHeight << " at " << c.dpi;
    }
}

TEST(TextPageGeometry, MarginsScaleEachByItself)
{
    struct Case { int dpi, left, top, right, beforeCentre, aboveBottom, reserved; } cases[] = {
        {96, 20, 10, 20, 30, 30, 40}, {120, 25, 13, 25, 38, 38, 51}, {144, 30, 15, 30, 45, 45, 60},
        {192, 40, 20, 40, 60, 60, 80}, {0, 20, 10, 20, 30, 30, 40},
    };
    for (const Case& c : cases) {
        const TextPageGeometry g = TextPageGeometryAt(c.dpi);
        EXPECT_EQ(g.lineLeft, c.left) << c.dpi;
        EXPECT_EQ(g.lineTop, c.top) << c.dpi;
        EXPECT_EQ(g.lineRight, c.right) << c.dpi;
        EXPECT_EQ(g.numberBeforeCentre, c.beforeCentre) << c.dpi;
        EXPECT_EQ(g.numberAboveBottom, c.aboveBottom) << c.dpi;
        EXPECT_EQ(g.HeightReserved(), c.reserved) << c.dpi;
        EXPECT_EQ(g.WrapLimit(500), 500 - c.left - c.right) << c.dpi;
    }
    // The page of 500 by 700 at 96 DPI: the number at (220, 670), lines wrapping at 460.
    const TextPageGeometry at96 = TextPageGeometryAt(96);
    EXPECT_EQ(at96.NumberLeft(500), 220);
    EXPECT_EQ(at96.NumberTop(700), 670);
    EXPECT_EQ(at96.WrapLimit(500), 460);
}

// Whatever the DPI, the page's lines end above its number, and a page holds as many lines as fit.
TEST(TextPageGeometry, LinesNeverReachThePageNumber)
{
    for (const int dpi : {96, 120, 144, 168, 192, 240}) {
        const TextPageGeometry g = TextPageGeometryAt(dpi);
        for (int size = 8; size <= 200; size += 3) {
            const int lineHeight = LineHeightAt(size, dpi);
            for (int height = 200; height <= 2200; height += 37) {
                const int lines = LinesPerPageFor(height, lineHeight, g.HeightReserved());
                if (g.lineTop + lineHeight > g.NumberTop(height)) continue;  // one line a page, too tall for it
                EXPECT_LE(g.lineTop + lines * lineHeight, g.NumberTop(height)) << dpi << " " << size << " " << height;
                EXPECT_GT(g.lineTop + (lines + 1) * lineHeight, g.NumberTop(height)) << dpi << " " << size << " " << height;
            }
        }
    }
}

TEST(TextPageGeometry, LinesPerPageLeaveTheReservedHeight)
{
    struct Case { int height, lineStep, reserved, lines; } cases[] = {
        {950, 28, 40, 32}, {700, 42, 60, 15}, {700, 35, 51, 18}, {200, 56, 80, 2}, {100, 20, 120, 1}, {950, 0, 40, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesPerPageFor(c.height, c.lineStep, c.reserved), c.lines) << c.height << "/" << c.lineStep;
    for (int height = 200; height < 1200; height += 7) EXPECT_EQ(LinesPerPageFor(height, 28), LinesPerPageFor(height, 28, 40));
}

TEST(FontSetting, LineHeightScalesTheFontAndTheGap)
{
    for (int size = 0; size <= kMaxFontSize; ++size) ASSERT_EQ(LineHeightAt(size, 96), LineHeightFor(size)) << size;
    struct Case { int size, dpi, lineHeight; } cases[] = {
        {20, 120, 35}, {20, 144, 42}, {20, 192, 56}, {24, 144, 4 + 2 + 43}, {10, 120, 5 + 15}, {15, 168, 7 + 31},
    };
    for (const Case& c : cases) EXPECT_EQ(LineHeightAt(c.size, c.dpi), c.lineHeight) << c.size << " at " << c.dpi;
}

// A made-up set of installed faces, recording what the rule asked of it.
class MadeUpFaces final : public FontFaces {
public:
    MadeUpFaces(std::set<std::wstring> installed, std::wstring message)
        : installed_(std::move(installed)), message_(std::move(message)) {}
    bool Installed(const std::wstring& face) override { return installed_.count(face) > 0; }
    std::wstring MessageFace() override
    {
        ++messageAsked;
        return message_;
    }
    int messageAsked = 0;

private:
    std::set<std::wstring> installed_;
    std::wstring message_;
};

TEST(FontFace, ChosenThenTheFallbackThenTheMessageFont)
{
    const std::wstring gulim = L"굴림", malgun = L"맑은 고딕", segoe = L"Segoe UI";
    struct Case {
        const char* name; std::wstring chosen; std::set<std::wstring> installed; std::wstring message, made; bool askedMessage;
    } cases[] = {
        {"the default face installed", gulim, {gulim, malgun}, segoe, gulim, false},
        {"the default face missing", gulim, {malgun, segoe}, segoe, malgun, false},
        {"a chosen face installed", L"Batang", {L"Batang"}, segoe, L"Batang", false},
        {"a made-up face", L"NoSuchFace Quillet", {gulim, malgun}, segoe, malgun, false},
        {"neither face", gulim, {L"Arial"}, segoe, segoe, true},
        {"the fallback chosen and missing", malgun, {gulim}, segoe, segoe, true},
        {"the fallback chosen and there", malgun, {malgun}, segoe, malgun, false},
        {"no message font either", gulim, {}, L"", gulim, true},
        {"an empty face names none", L"", {L"", malgun}, segoe, malgun, false},
        {"an empty face, nothing installed", L"", {}, segoe, segoe, true},
    };
    for (const Case& c : cases) {
        MadeUpFaces faces(c.installed, c.message);
        EXPECT_EQ(FaceToMake(c.chosen, faces), c.made) << c.name;
        EXPECT_EQ(faces.messageAsked > 0, c.askedMessage) << c.name;
    }
}

}  // namespace
