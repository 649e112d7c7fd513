#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "viewer/page_turn.h"
#include "viewer/text/layout_core.h"
#include "viewer/text/text_paging.h"
#include "viewer/text/text_search.h"

namespace {

class FixedMeasure final : public UnitMeasure {
public:
    explicit FixedMeasure(const std::vector<int>& widths) : widths_(widths) {}
    int Measure(wchar_t unit) override { return widths_[static_cast<uint16_t>(unit)]; }

private:
    const std::vector<int>& widths_;
};

// A marker the search can find exactly once: CJK ideographs that the books use nowhere else.
constexpr wchar_t kFirstMarker = 0x4E00;
constexpr int kMarkers = 12;

// Paragraphs long and short (a long one is followed by the added empty line), blank lines, tabs,
// quoted paragraphs, lines that hold only a quote (and maybe a blank) and markers, ending with or
// without a line break, which is CR LF, LF or CR.
std::wstring RandomBook(std::mt19937& random)
{
    const wchar_t* words[] = {L"a", L"bc", L"def", L"ghijk", L"lmnopqr", L"\xAC00\xB098", L"\t", L"x\ty"};
    const wchar_t* quotes[] = {L"\"", L"'", L"\x201C", L"\x201D", L"\x2018"};
    std::uniform_int_distribution<int> paragraphs(1, 60), length(0, 70), roll(0, 99);
    std::wstring book;
    int marker = 0;
    for (int p = paragraphs(random); p > 0; --p) {
        const int kind = roll(random);
        if (kind < 12) {
            book += L"\r\n";  // a blank line
            continue;
        }
        const bool quoted = kind < 30;
        if (quoted) book += quotes[random() % 5];
        for (int w = length(random); w > 0; --w) {
            book += words[random() % 8];
            book += L' ';
            if (marker < kMarkers && roll(random) < 2) book += static_cast<wchar_t>(kFirstMarker + marker++);
        }
        if (quoted) book += quotes[random() % 5];
        book += L"\r\n";
        // A quote alone on the next line ends where that line begins; in a text whose line ends
        // are one unit, that is just behind the line end the added empty line shares.
        if (roll(random) < 25) {
            book += quotes[random() % 5];
            if (roll(random) < 20) book += roll(random) < 50 ? L" " : L"\t";
            book += L"\r\n";
        }
    }
    if (roll(random) < 50) book.resize(book.size() - 2);
    // A third of the books end their lines with LF alone, as Linux writes them, and a third with CR.
    const int lineEnds = roll(random) % 3;
    if (lineEnds == 0) return book;
    std::wstring oneUnit;
    for (size_t p = 0; p < book.size(); ++p) {
        if (book[p] == L'\r' && p + 1 < book.size() && book[p + 1] == L'\n') {
            oneUnit += lineEnds == 1 ? L'\n' : L'\r';
            ++p;
        } else {
            oneUnit += book[p];
        }
    }
    return oneUnit;
}

struct Layout {
    DisplayLines lines;
    std::vector<int> lineEnds;
    int linesPerPage;
    size_t textLength;
};

Layout LayOut(const std::wstring& book, int wrapLimit, int linesPerPage, const std::vector<int>& widths)
{
    std::vector<unsigned char> cache(65536, 0xFF);
    FixedMeasure measure(widths);
    Layout layout{DisplayLines(), {}, linesPerPage, book.size()};
    EXPECT_TRUE(LayOutText(book, wrapLimit, WidthSource{cache, measure}, layout.lines, layout.lineEnds));
    return layout;
}

int Pages(const Layout& layout) { return PageCountFor(layout.lines.size(), layout.linesPerPage); }

// Where the viewer goes for a position: the spread holding it, and the position it keeps as the
// place; page -1 when no line holds it.
struct Shown {
    int page;
    int place;
};

Shown GoneTo(const Layout& layout, int position, bool twoPage)
{
    const int place = PositionInLines(layout.lineEnds, position, layout.textLength);
    const int page = PageHolding(layout.lineEnds, layout.linesPerPage, place);
    return {page < 0 ? -1 : FirstPageOfSpread(page, twoPage), place};
}

int PositionShown(const Layout& layout, int page, bool twoPage, int place)
{
    return ReadingPosition(layout.lineEnds, layout.linesPerPage, page, twoPage, place);
}

struct Geometry {
    int wrapLimit;
    int linesPerPage;
};

Geometry RandomGeometry(std::mt19937& random)
{
    const int perPage[] = {1, 2, 3, 5, 8, 23};
    return {std::uniform_int_distribution<int>(60, 600)(random), perPage[random() % 6]};
}

std::string Describe(const std::wstring& book, Geometry a)
{
    std::string out = "wrap " + std::to_string(a.wrapLimit) + ", lines a page " + std::to_string(a.linesPerPage) + ":";
    for (wchar_t c : book) out += " " + std::to_string(static_cast<unsigned>(c));
    return out;
}

}  // namespace

// Two lines that share an end with no unit behind it that stands for the second: the next line
// ends on that unit.
bool SharesEndWithoutRoom(const std::vector<int>& lineEnds, size_t line)
{
    return line >= 1 && line + 1 < lineEnds.size() && lineEnds[line] == lineEnds[line - 1] &&
           lineEnds[line + 1] == lineEnds[line] + 1;
}

// Every page of thousands of random books, in both modes: the position given for the page leads
// back to it; laid out again at the same size, and from size A to B and back to A, the reader
// is shown the same page. A book with CR LF line ends keeps the position of each page's first line.
// Some books have a quote as wide as any line: where it breaks before itself, it closes an empty
// line at its own position too.
TEST(ReadingPlace, EveryPageOfRandomBooksComesBack)
{
    std::mt19937 random(20261221);
    std::vector<int> widths(65536, 0);
    int pagesAfterAddedLine = 0;
    int pagesWithoutRoom = 0;  // in books with one-unit line ends, where the next line takes the room
    for (int book = 0; book < 3000; ++book) {
        for (int& width : widths) width = 0;
        const std::wstring text = RandomBook(random);
        for (wchar_t c : text) widths[c] = 4 + static_cast<int>(random() % 17);
        widths[L' '] = 4 + static_cast<int>(random() % 6);
        const bool wideQuote = random() % 10 == 0;
        if (wideQuote) widths[L"\"'\x201C\x201D\x2018"[random() % 5]] = 700;
        const bool pairs = text.find(L"\r\n") != std::wstring::npos;
        const Geometry a = RandomGeometry(random), b = RandomGeometry(random);
        const Layout layoutA = LayOut(text, a.wrapLimit, a.linesPerPage, widths);
        const Layout again = LayOut(text, a.wrapLimit, a.linesPerPage, widths);
        const Layout layoutB = LayOut(text, b.wrapLimit, b.linesPerPage, widths);
        for (const bool twoPage : {false, true}) {
            for (int page = 0; page < Pages(layoutA); page += twoPage ? 2 : 1) {
                const auto why = [&] {
                    return std::string(twoPage ? "two-page" : "single-page") + ", page " + std::to_string(page) +
                           ", B: wrap " + std::to_string(b.wrapLimit) + ", lines a page " +
                           std::to_string(b.linesPerPage) + ", A: " + Describe(text, a);
                };
                const size_t first = static_cast<size_t>(page) * a.linesPerPage;
                if (!twoPage && first > 0 && layoutA.lineEnds[first] == layoutA.lineEnds[first - 1]) ++pagesAfterAddedLine;
                const bool withoutRoom = SharesEndWithoutRoom(layoutA.lineEnds, first);
                if (!twoPage && withoutRoom && !pairs && !wideQuote) ++pagesWithoutRoom;

                const int position = PositionShown(layoutA, page, twoPage, -1);
                if (pairs && !wideQuote)
                    ASSERT_EQ(position, PositionOfLine(layoutA.lineEnds, first)) << "CR LF keeps its positions, " << why();
                // A page of one line that is an empty line without a unit of its own has no
                // position: every unit around stands for a line with text, the one before it.
                if (!twoPage && a.linesPerPage == 1 && withoutRoom) {
                    ASSERT_TRUE(layoutA.lines[first].empty()) << why();
                    ASSERT_EQ(GoneTo(layoutA, position, twoPage).page, page - 1) << why();
                    continue;
                }
                ASSERT_EQ(GoneTo(layoutA, position, twoPage).page, page) << "position " << position << ", " << why();
                const Shown relaid = GoneTo(again, position, twoPage);
                ASSERT_EQ(relaid.page, page) << "laid out again, " << why();
                ASSERT_EQ(PositionShown(again, relaid.page, twoPage, relaid.place), position) << why();

                const Shown inB = GoneTo(layoutB, position, twoPage);
                ASSERT_GE(inB.page, 0) << why();
                const int positionB = PositionShown(layoutB, inB.page, twoPage, inB.place);
                ASSERT_EQ(positionB, inB.place) << "B shows the place, " << why();
                ASSERT_EQ(GoneTo(layoutA, positionB, twoPage).page, page) << "A to B and back, " << why();
            }
        }
    }
    EXPECT_GT(pagesAfterAddedLine, 500) << "the books must often begin a page with the added line";
    EXPECT_GT(pagesWithoutRoom, 100) << "LF and CR books must often begin a page with it before a lone quote";
}

// A text found stays on screen through any later layout: its position stands for the line found,
// and in another layout for the line showing the text.
TEST(ReadingPlace, TheTextFoundIsHeldByEveryLayout)
{
    std::mt19937 random(20261222);
    std::vector<int> widths(65536, 0);
    int found = 0;
    for (int book = 0; book < 2000; ++book) {
        const std::wstring text = RandomBook(random);
        for (wchar_t c : text) widths[c] = 4 + static_cast<int>(random() % 17);
        const Geometry a = RandomGeometry(random), b = RandomGeometry(random);
        const Layout layoutA = LayOut(text, a.wrapLimit, a.linesPerPage, widths);
        const Layout layoutB = LayOut(text, b.wrapLimit, b.linesPerPage, widths);
        for (int m = 0; m < kMarkers; ++m) {
            const std::wstring marker(1, static_cast<wchar_t>(kFirstMarker + m));
            const LineMatch match = FirstMatch(layoutA.lines, a.linesPerPage, 0, marker);
            if (match.line < 0) continue;
            ++found;
            const auto why = [&] { return "marker " + std::to_string(m) + ", wrap B " + std::to_string(b.wrapLimit) + ", A: " + Describe(text, a); };
            const int position = PositionOfMatch(text, layoutA.lines, layoutA.lineEnds, match);
            ASSERT_EQ(LineHolding(layoutA.lineEnds, position), match.line) << why();
            const int lineB = LineHolding(layoutB.lineEnds, position);
            ASSERT_GE(lineB, 0) << why();
            ASSERT_NE(layoutB.lines[static_cast<size_t>(lineB)].find(marker), std::wstring_view::npos) << why();
        }
    }
    EXPECT_GT(found, 5000);
}

// The added empty line after a long paragraph shares the end of the paragraph's last line; the LF
// just behind that end stands for the added line, every other position as before.
TEST(ReadingPlace, TheAddedLineHasAPositionOfItsOwn)
{
    // Ends as the layout gives them for "abcdefghijklmnopqrstu CRLF xy" nine units a line.
    const std::vector<int> ends = {9, 18, 21, 21, 25};
    struct Case { int position, line; } cases[] = {
        {0, 0}, {9, 0}, {10, 1}, {21, 2}, {22, 3}, {23, 4}, {25, 4}, {26, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(LineHolding(ends, c.position), c.line) << c.position;
    const int positions[] = {9, 18, 21, 22, 25};
    for (size_t line = 0; line < ends.size(); ++line) EXPECT_EQ(PositionOfLine(ends, line), positions[line]) << line;

    // Two lines that share an end with no room behind it keep the first line's position.
    const std::vector<int> tight = {4, 4, 5};
    EXPECT_EQ(PositionOfLine(tight, 1), 4);
    EXPECT_EQ(LineHolding(tight, 5), 2);
}

// A page that begins with the empty line added after a long paragraph, before a line holding only
// a quote, is shown again in every kind of line end: turned to, then laid out again (or followed
// from a bookmark), or laid out narrower and back. With LF or CR the quote's line ends on the unit
// just behind the line end the added line shares.
TEST(ReadingPlace, TheAddedLineBeforeALoneQuoteIsFoundAgain)
{
    const std::vector<int> widths(65536, 16);  // nine units a line at a wrap limit of 160
    for (const std::wstring lineEnd : {L"\r\n", L"\n", L"\r"}) {
        const std::wstring book = L"z" + lineEnd + L"abcdefghijklmnopqrstu" + lineEnd + L"\"" + lineEnd + L"xy";
        const Layout layout = LayOut(book, 160, 2, widths);
        // Pages of two lines: z abcdefghi | jklmnopqr stu | (added) " | (empty) xy.
        ASSERT_EQ(layout.lines.size(), 8u);
        ASSERT_TRUE(layout.lines[4].empty());
        ASSERT_EQ(layout.lineEnds[4], layout.lineEnds[3]);
        EXPECT_EQ(layout.lineEnds[5], layout.lineEnds[4] + static_cast<int>(lineEnd.size()));
        for (const bool twoPage : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(lineEnd) + (twoPage ? " two-page" : " single-page"));
            const int kept = PositionShown(layout, 2, twoPage, -1);
            EXPECT_EQ(GoneTo(LayOut(book, 160, 2, widths), kept, twoPage).page, 2) << "laid out again";
            const Layout narrower = LayOut(book, 100, 2, widths);
            const Shown there = GoneTo(narrower, kept, twoPage);
            const int back = PositionShown(narrower, there.page, twoPage, there.place);
            EXPECT_EQ(GoneTo(LayOut(book, 160, 2, widths), back, twoPage).page, 2) << "narrower and back";
        }
    }
}

// "abc CRLF CRLF" ends its lines at 3 and 5; the end of its text, 7, still belongs to the book,
// while a position past the text does not.
TEST(ReadingPlace, TheEndOfTheTextStandsForTheLastLine)
{
    const std::vector<int> ends = {3, 5};
    struct Case { int position, stands; } cases[] = {{0, 0}, {5, 5}, {6, 5}, {7, 5}, {8, 8}, {-1, -1}};
    for (const Case& c : cases) EXPECT_EQ(PositionInLines(ends, c.position, 7), c.stands) << c.position;
    EXPECT_EQ(PositionInLines({}, 3, 7), 3) << "no lines";
}
