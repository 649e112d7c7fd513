#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/layout_words.h"
#include "viewer/text/layout_core.h"
#include "viewer/text/layout_storage.h"
#include "viewer/text/text_paging.h"
#include "viewer/text/text_search.h"

namespace {

// Gives each code unit the width of a table (default for the others) and counts what it was
// asked for.
class TableMeasure final : public UnitMeasure {
public:
    explicit TableMeasure(int defaultWidth) : defaultWidth_(defaultWidth) {}
    int Measure(wchar_t unit) override
    {
        ++asked[unit];
        const auto width = widths.find(unit);
        return width == widths.end() ? defaultWidth_ : width->second;
    }
    std::map<wchar_t, int> widths;
    std::map<wchar_t, int> asked;

private:
    int defaultWidth_;
};

struct Layout {
    DisplayLines lines;
    std::vector<int> lineEnds;
};

// Every code unit measures 16 pixels and pages are 200 wide: a display line holds 9 characters.
Layout LaidOut(const std::wstring& text)
{
    std::vector<unsigned char> cache(65536, 16);
    TableMeasure measure(16);
    Layout layout;
    EXPECT_TRUE(LayOutText(text, 200 - 40, WidthSource{cache, measure}, layout.lines, layout.lineEnds));
    EXPECT_TRUE(measure.asked.empty()) << "every width was in the cache";
    return layout;
}

}  // namespace

TEST(TextLayout, BreaksJoinsAndQuotes)
{
    struct Case { const wchar_t* text; std::vector<std::wstring> lines; std::vector<int> ends; } cases[] = {
        {L"abcdefghijkl", {L"abcdefghi", L"jkl"}, {9, 12}},
        {L"abc CRLF def", {L"abc", L"def"}, {3, 8}},
        {L"abcdefghijkl CRLF mn", {L"abcdefghi", L"jklmn"}, {9, 16}},
        {L"abcdefghijklmnopqrstu CRLF xy", {L"abcdefghi", L"jklmnopqr", L"stu", L"", L"xy"}, {9, 18, 21, 21, 25}},
        {L"abcdefghijklmnopqrstu CRLF CRLF xy", {L"abcdefghi", L"jklmnopqr", L"stu", L"", L"xy"}, {9, 18, 21, 23, 27}},
        {L"TAB ab", {L"    ab"}, {3}},
        {L"abcdefg TAB x", {L"abcdefg", L" x"}, {7, 9}},
        {L"QabQ CRLF cd", {L"\"ab\"", L"", L"cd"}, {3, 4, 8}},
        {L"QabQ CRLF CRLF cd", {L"\"ab\"", L"", L"cd"}, {4, 6, 10}},
        {L"abcdefghijkl CRLF QmnQ", {L"abcdefghi", L"jkl", L"\"mn\""}, {9, 14, 18}},
        {L"TAB QabQ", {L"    ", L"\"ab\""}, {1, 5}},
        {L"ab LF cd CRLF", {L"ab\ncd"}, {5}},
        {L"ab CRLF", {L"ab"}, {2}},
        {L"", {}, {}},
    };
    for (const Case& c : cases) {
        const Layout layout = LaidOut(Expand(c.text));
        EXPECT_EQ(layout.lines, c.lines) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(layout.lineEnds, c.ends) << testing::PrintToString(std::wstring(c.text));
    }
}

// A text without a CR LF pair ends its source lines at each lone LF, one without an LF either
// at each lone CR, with every rule as at a pair; a text with a pair keeps its lone CRs and LFs
// as ordinary characters. A line end of one unit is recorded at its position, as a pair at its CR.
TEST(TextLayout, LoneLineEndsWhereTheTextHoldsNoPair)
{
    struct Case { const wchar_t* text; std::vector<std::wstring> lines; std::vector<int> ends; } cases[] = {
        {L"ab LF cd", {L"ab", L"cd"}, {2, 5}},
        {L"ab \r cd", {L"ab", L"cd"}, {2, 5}},
        {L"abcdefghijkl LF mn", {L"abcdefghi", L"jklmn"}, {9, 15}},
        {L"abcdefghijkl \r mn", {L"abcdefghi", L"jklmn"}, {9, 15}},
        {L"abcdefghijklmnopqrstu LF xy", {L"abcdefghi", L"jklmnopqr", L"stu", L"", L"xy"}, {9, 18, 21, 21, 24}},
        {L"abcdefghijklmnopqrstu LF LF xy", {L"abcdefghi", L"jklmnopqr", L"stu", L"", L"xy"}, {9, 18, 21, 22, 25}},
        {L"abcdefghijklmnopqrstu \r \r xy", {L"abcdefghi", L"jklmnopqr", L"stu", L"", L"xy"}, {9, 18, 21, 22, 25}},
        {L"abcdefghijklmnopqrstu LF \r TAB LF xy", {L"abcdefghi", L"jklmnopqr", L"stu", L"\r    ", L"xy"}, {9, 18, 21, 24, 27}},
        {L"QabQ LF cd", {L"\"ab\"", L"", L"cd"}, {3, 4, 7}},
        {L"QabQ \r cd", {L"\"ab\"", L"", L"cd"}, {3, 4, 7}},
        {L"QabQ LF LF cd", {L"\"ab\"", L"", L"cd"}, {4, 5, 8}},
        {L"QabQ LF \r TAB LF cd", {L"\"ab\"", L"\r    ", L"cd"}, {4, 7, 10}},
        {L"abcdefghijkl LF QmnQ", {L"abcdefghi", L"jkl", L"\"mn\""}, {9, 13, 17}},
        {L"TAB ab LF TAB cd LF", {L"    ab", L"    cd"}, {3, 7}},
        {L"ab \r cd LF", {L"ab\rcd"}, {5}},
        {L"ab CRLF cd LF ef \r", {L"ab", L"cd\nef\r"}, {2, 10}},
        {L"LF", {L""}, {0}},
        {L"\r \r", {L"", L""}, {0, 1}},
    };
    for (const Case& c : cases) {
        const Layout layout = LaidOut(Expand(c.text));
        EXPECT_EQ(layout.lines, c.lines) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(layout.lineEnds, c.ends) << testing::PrintToString(std::wstring(c.text));
    }
}

// One CR LF pair anywhere in a text, even across the blocks in which the text is first read,
// keeps its lone LFs ordinary; a CR without an LF behind it, even the last unit, does not.
TEST(TextLayout, OnePairAnywhereKeepsLoneLineFeedsOrdinary)
{
    for (size_t at = 0; at < 200; ++at) {
        const Layout paired = LaidOut(std::wstring(at, L'a') + L"\r\nb\nc\n");
        size_t lineFeedsShown = 0;
        for (std::wstring_view line : paired.lines) lineFeedsShown += std::count(line.begin(), line.end(), L'\n');
        EXPECT_EQ(lineFeedsShown, 2u) << "pair at " << at;

        const Layout lone = LaidOut(L"b\nc\n" + std::wstring(at, L'a') + L"\r");
        ASSERT_GE(lone.lines.size(), 2u);
        EXPECT_EQ(lone.lines[0], L"b") << "CR at " << at + 4;
        EXPECT_EQ(lone.lines[1], L"c") << "CR at " << at + 4;
    }
}

TEST(TextLayout, NextSourceLineIsBlankLooksBehindTheNextLineBreak)
{
    struct Case { const wchar_t* text; size_t start; bool blank; } cases[] = {
        {L"ab", 0, true}, {L"ab CRLF cd", 0, false}, {L"ab CRLF TAB CRLF cd", 0, true},
        {L"ab CRLF", 0, true}, {L"ab CRLF \r", 0, true}, {L"ab CRLF LF", 0, false},
        {L"ab CRLF cd CRLF", 3, true}, {L"ab CRLF cd", 4, true},
        {L"ab LF cd", 0, false}, {L"ab LF \r TAB LF cd", 0, true}, {L"ab LF cd", 3, true},
        {L"ab \r cd", 0, false}, {L"ab \r TAB \r cd", 0, true}, {L"ab LF cd CRLF", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextSourceLineIsBlank(Expand(c.text), c.start), c.blank) << testing::PrintToString(std::wstring(c.text));
}

// Widths missing from the cache are measured once each and kept; one of 255 or more cannot be
// held in a byte, so it serves this layout only and the cache keeps marking it unmeasured.
TEST(TextLayout, MissingWidthsAreMeasuredOnceAndWideOnesServeOneLayout)
{
    std::vector<unsigned char> cache(65536, 0xFF);
    TableMeasure measure(10);
    measure.widths[L'W'] = 300;
    DisplayLines lines;
    std::vector<int> lineEnds;
    ASSERT_TRUE(LayOutText(L"aaa\tb", 500, WidthSource{cache, measure}, lines, lineEnds));
    EXPECT_EQ(cache[L'a'], 10) << "a measured width is kept";
    EXPECT_EQ(cache[L' '], 10) << "a tab is measured as spaces";
    EXPECT_EQ(cache[L'c'], 0xFF) << "an unused character is not measured";
    EXPECT_EQ(measure.asked, (std::map<wchar_t, int>{{L' ', 1}, {L'a', 1}, {L'b', 1}}));
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"aaa    b"}));

    // Five W reach the limit exactly, so four fit a line.
    measure.asked.clear();
    ASSERT_TRUE(LayOutText(std::wstring(12, L'W'), 5 * 300, WidthSource{cache, measure}, lines, lineEnds));
    EXPECT_EQ(cache[L'W'], 0xFF);
    EXPECT_EQ(measure.asked[L'W'], 1);
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"WWWW", L"WWWW", L"WWWW"}));
    EXPECT_EQ(lineEnds, (std::vector<int>{4, 8, 12}));

    measure.asked.clear();
    measure.widths[L'V'] = 255;
    ASSERT_TRUE(LayOutText(L"VV", 500, WidthSource{cache, measure}, lines, lineEnds));
    EXPECT_EQ(cache[L'V'], 0xFF) << "255 would read as unmeasured";
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"V", L"V"}));
    EXPECT_EQ(measure.asked[L'V'], 1);
}

TEST(TextPages, LinesPerPageFollowTheGeometry)
{
    struct Case { int height, lineStep, lines; } cases[] = {
        {950, 28, 32}, {700, 28, 23}, {200, 24, 6}, {200, 161, 1}, {200, 400, 1}, {950, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(LinesPerPageFor(c.height, c.lineStep), c.lines) << c.height << "/" << c.lineStep;
}

// 65 lines of 32 a page: pages 0 and 1 are full, page 2 holds line 64 alone. Line i ends at 3i + 1.
TEST(TextPages, CountsAndPositions)
{
    std::vector<int> lineEnds;
    for (int i = 0; i < 65; ++i) lineEnds.push_back(3 * i + 1);
    EXPECT_EQ(PageCountFor(65, 32), 3);
    EXPECT_EQ(PageCountFor(64, 32), 2);
    EXPECT_EQ(PageCountFor(0, 32), 0);
    EXPECT_EQ(PageCountFor(3, 1), 3);

    struct Holding { int position, page; } holdings[] = {
        {0, 0}, {-5, 0}, {3 * 31 + 1, 0}, {3 * 31 + 2, 1}, {3 * 32 + 1, 1}, {3 * 64, 2}, {3 * 64 + 1, 2}, {3 * 64 + 2, -1},
    };
    for (const Holding& h : holdings) EXPECT_EQ(PageHolding(lineEnds, 32, h.position), h.page) << h.position;
    EXPECT_EQ(PageHolding({}, 32, 0), -1);

    struct Reading { int page; bool twoPage; int place, position; } readings[] = {
        {1, false, -1, 3 * 32 + 1},  {2, false, -1, 3 * 64 + 1}, {3, false, -1, 0},
        {1, false, 100, 100},        // the place lies on the page shown
        {0, false, 100, 1},          // it lies on the next page, not shown
        {0, true, 100, 100},         // which the spread shows
        {0, true, 3 * 64, 1},        // beyond the spread
        {0, false, 3 * 64 + 2, 1},   // beyond the last line
    };
    for (const Reading& r : readings)
        EXPECT_EQ(ReadingPosition(lineEnds, 32, r.page, r.twoPage, r.place), r.position) << r.page << " " << r.place;
    EXPECT_EQ(ReadingPosition({}, 32, 0, false, -1), 0) << "no lines";
}

// The search starts at the first line of the page and finds the page of the first line holding
// the text; it never wraps around.
TEST(TextSearch, FromTheCurrentPageOnExactly)
{
    DisplayLines lines;
    for (int i = 0; i < 100; ++i) lines.push_back(i == 75 ? L"    the Needle here" : L"hay");
    struct Case { int page; const wchar_t* text; int found; int pageAfter; } cases[] = {
        {2, L"Needle", 1, 2}, {0, L"Needle", 1, 2}, {3, L"Needle", 0, 3}, {0, L"needle", 0, 0},
        {0, L"    ", 1, 2}, {0, L"     the", 0, 0},
    };
    for (const Case& c : cases) {
        const int page = PageOfFirstMatch(lines, 30, c.page, c.text);
        EXPECT_EQ(page >= 0 ? 1 : 0, c.found) << c.page << " " << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(page >= 0 ? page : c.page, c.pageAfter);
    }
    EXPECT_EQ(PageOfFirstMatch(lines, 30, 4, L"hay"), -1) << "past the last page";
    EXPECT_EQ(PageOfFirstMatch(DisplayLines(), 30, 0, L"hay"), -1) << "no lines";
    EXPECT_EQ(PageOfFirstMatch(lines, 1, 75, L""), 75) << "an empty text matches the first line";
}

TEST(TextMemory, RoomSetAsideHoldsTheWholeLayoutAndIsTakenOnce)
{
    std::wstring book;
    for (int i = 0; i < 1000; ++i) book += L"ab\tcd\r\n";
    LayoutStorage storage;
    ASSERT_TRUE(ReserveLayoutStorage(book, storage));
    EXPECT_GE(storage.lines.capacity(), book.size() + 3 * 1000);
    const size_t reserved = storage.lines.capacity();

    DisplayLines lines;
    std::vector<int> lineEnds;
    TakeRoom(storage, lines, lineEnds);
    EXPECT_EQ(storage.lines.capacity(), 0u);
    EXPECT_EQ(lines.capacity(), reserved);
    EXPECT_GE(lineEnds.capacity(), 1500u);
    std::vector<unsigned char> cache(65536, 16);
    TableMeasure measure(16);
    ASSERT_TRUE(LayOutText(book, 2000, WidthSource{cache, measure}, lines, lineEnds));
    EXPECT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.capacity(), reserved) << "the layout needed no more room";
    EXPECT_EQ(lines[999], L"ab    cd");

    DisplayLines again;
    std::vector<int> againEnds;
    TakeRoom(storage, again, againEnds);
    EXPECT_EQ(again.capacity(), 0u) << "the room is taken once";
}

// The room set aside counts source lines by the line ends the layout will use: a book with LF or
// CR line ends gets as much as its CR LF twin and lays out into it without growing.
TEST(TextMemory, RoomSetAsideCountsTheLineEndsTheLayoutUses)
{
    for (const wchar_t* lineEnd : {L"\r\n", L"\n", L"\r"}) {
        std::wstring book;
        for (int i = 0; i < 1000; ++i) book += std::wstring(L"ab\tcd") + lineEnd;
        LayoutStorage storage;
        ASSERT_TRUE(ReserveLayoutStorage(book, storage));
        EXPECT_GE(storage.lineEnds.capacity(), 1500u) << testing::PrintToString(std::wstring(lineEnd));
        DisplayLines lines;
        std::vector<int> lineEnds;
        TakeRoom(storage, lines, lineEnds);
        const size_t reservedLines = lines.capacity(), reservedEnds = lineEnds.capacity();
        std::vector<unsigned char> cache(65536, 16);
        TableMeasure measure(16);
        ASSERT_TRUE(LayOutText(book, 2000, WidthSource{cache, measure}, lines, lineEnds));
        EXPECT_EQ(lines.size(), 1000u) << testing::PrintToString(std::wstring(lineEnd));
        EXPECT_EQ(lines.capacity(), reservedLines);
        EXPECT_EQ(lineEnds.capacity(), reservedEnds) << "the layout needed no more room";
    }
}

// A display line that is a piece of the text as it stands is a view into the text the lines
// share; a line that shows otherwise (a tab as spaces, a line joined across a line break) keeps
// characters of its own. A line that took its own characters and gave them back again, as a tab
// that did not fit does, is a view again.
TEST(TextMemory, LinesThatStandInTheTextAreViewsIntoIt)
{
    struct Case { const wchar_t* text; std::vector<bool> views; } cases[] = {
        {L"abcdefghijkl", {true, true}},
        {L"abc CRLF def", {true, true}},
        {L"abcdefghijkl CRLF mn", {true, false}},
        {L"abcdefghijklmnopqrstu CRLF xy", {true, true, true, true, true}},
        {L"TAB ab", {false}},
        {L"abcdefg TAB x", {true, false}},
        {L"QabQ CRLF cd", {true, true, true}},
        {L"abcdefghijkl CRLF QmnQ", {true, true, true}},
        {L"abcdefghijkl CRLF mnopqrstuvw", {true, false, true}},
        {L"ab LF cd CRLF", {true}},
        {L"abcdefghijkl LF mn", {true, false}},
    };
    for (const Case& c : cases) {
        const DocumentText text(Expand(c.text));
        std::vector<unsigned char> cache(65536, 16);
        TableMeasure measure(16);
        DisplayLines lines;
        std::vector<int> lineEnds;
        ASSERT_TRUE(LayOutText(text, 200 - 40, WidthSource{cache, measure}, lines, lineEnds));
        ASSERT_EQ(lines.size(), c.views.size()) << testing::PrintToString(std::wstring(c.text));
        for (size_t i = 0; i < lines.size(); ++i) {
            const wchar_t* at = lines[i].data();
            const bool inText = at >= text.data() && at + lines[i].size() <= text.data() + text.size();
            EXPECT_EQ(inText, c.views[i]) << testing::PrintToString(std::wstring(c.text)) << " line " << i;
        }
    }
}

// The lines keep the text they are views into: replacing every other holder of it, as opening
// another book replaces the reader's text, leaves them showing the same characters, and laying
// out another text takes that one instead.
TEST(TextMemory, LinesKeepTheTextTheyShow)
{
    std::wstring book;
    for (int i = 0; i < 20000; ++i) book += L"line " + std::to_wstring(i) + (i % 7 ? L"\r\n" : L"\tx\r\n");
    DocumentText text(book);
    const wchar_t* characters = text.data();
    std::vector<unsigned char> cache(65536, 16);
    TableMeasure measure(16);
    DisplayLines lines;
    std::vector<int> lineEnds;
    ASSERT_TRUE(LayOutText(text, 2000, WidthSource{cache, measure}, lines, lineEnds));
    text = DocumentText(L"another book");
    EXPECT_EQ(lines.Text().data(), characters) << "the lines hold the text they were made of";
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines[0], L"line 0    x");
    EXPECT_EQ(lines[19998], L"line 19998");

    ASSERT_TRUE(LayOutText(text, 2000, WidthSource{cache, measure}, lines, lineEnds));
    EXPECT_TRUE(lines.Text().SharesCharactersWith(text));
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"another book"}));
}

// A book without tabs lays out into a small part of the room its lines took when they were a
// copy of the text, and needs no more than was set aside.
TEST(TextMemory, RoomSetAsideForABookWithoutTabsIsAFractionOfItsText)
{
    std::wstring book;
    for (int i = 0; i < 1000; ++i) book += L"abcdefghijklmnopqrstuvwxyz\r\n";
    LayoutStorage storage;
    ASSERT_TRUE(ReserveLayoutStorage(book, storage));
    EXPECT_LE(storage.lines.capacity(), book.size() / 4);
    DisplayLines lines;
    std::vector<int> lineEnds;
    TakeRoom(storage, lines, lineEnds);
    const size_t reserved = lines.capacity(), reservedEnds = lineEnds.capacity();
    std::vector<unsigned char> cache(65536, 16);
    TableMeasure measure(16);
    ASSERT_TRUE(LayOutText(book, 2000, WidthSource{cache, measure}, lines, lineEnds));
    EXPECT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines[999], L"abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(lines.capacity(), reserved);
    EXPECT_EQ(lineEnds.capacity(), reservedEnds) << "the layout needed no more room";
}
