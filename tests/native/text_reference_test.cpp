#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/native/reference_layout.h"
#include "viewer/text/layout_core.h"

namespace {

// Gives the widths of a table; the layout asks it only for what its cache lacks.
class TableMeasure final : public UnitMeasure {
public:
    explicit TableMeasure(const std::vector<int>& widths) : widths_(widths) {}
    int Measure(wchar_t unit) override { return widths_[static_cast<uint16_t>(unit)]; }

private:
    const std::vector<int>& widths_;
};

// The pieces of the random texts, which the rules treat apart: words, blanks, tabs, CR LF pairs,
// lone CRs and LFs, every quote and its ordinary neighbours, NUL, Hangul and surrogate halves.
const std::vector<std::wstring> pieces = {
    L"a", L"bc", L"defgh", L" ", L"  ", L"\t", L"\r\n", L"\r\n\r\n", L"\r", L"\n", L"\"", L"'", L"\x2018",
    L"\x2019", L"\x201C", L"\x201D", L"\x201A", L"\x201B", std::wstring(1, L'\0'), L"\xAC00\xB098\xB2E4",
    L"\xD55C", L"\xD83D\xDE00", L"\r\n \t\r\n", L" \"", L"\" ", L"\r \r\n",
};

std::wstring RandomText(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(0, 160);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::wstring text;
    for (int n = count(random); n > 0; --n) text += pieces[piece(random)];
    return text;
}

// The same text with every CR that would stand before an LF left out, so that it holds no CR LF
// pair (its lone CRs stay); with lineFeedsToo, every LF then becomes a CR as well, so that it
// holds neither a pair nor an LF.
std::wstring WithoutPairs(const std::wstring& text, bool lineFeedsToo)
{
    std::wstring kept;
    bool lineFeedNext = false;
    for (size_t p = text.size(); p-- > 0;) {
        if (text[p] == L'\r' && lineFeedNext) continue;
        kept += text[p];
        lineFeedNext = text[p] == L'\n';
    }
    std::wstring out(kept.rbegin(), kept.rend());
    if (lineFeedsToo)
        for (wchar_t& c : out)
            if (c == L'\n') c = L'\r';
    return out;
}

std::string Describe(const std::wstring& text, int pageWidth, int widest)
{
    std::string out = "page width " + std::to_string(pageWidth) + ", widths up to " + std::to_string(widest) + ", text:";
    for (wchar_t c : text) out += " " + std::to_string(static_cast<unsigned>(c));
    return out;
}

}  // namespace

// Thousands of random texts, widths and page widths: the program's layout, measuring into its
// cache and then reading the cache alone, gives exactly the lines and line ends of the plain one.
TEST(TextLayoutReference, RandomTextsGiveTheSameLinesAndEnds)
{
    std::mt19937 random(20260412);
    std::uniform_int_distribution<int> pageWidths(200, 2000);
    std::uniform_int_distribution<int> widestOf(1, 300);
    std::vector<int> widths(65536, 0);
    std::vector<unsigned char> cache(65536, 0xFF);
    int cases = 0;
    for (; cases < 6000; ++cases) {
        const int pageWidth = pageWidths(random);
        const int widest = widestOf(random);
        std::uniform_int_distribution<int> widthOf(1, widest);
        // Some widths are in the cache already; the others are measured during the first layout.
        // Only the units of the pieces ever occur, so only theirs are set.
        for (const std::wstring& piece : pieces) {
            for (wchar_t c : piece) {
                widths[c] = widthOf(random);
                cache[c] = widths[c] < 0xFF && random() % 2 ? static_cast<unsigned char>(widths[c]) : 0xFF;
            }
        }

        // One text in three as it comes, mostly with CR LF pairs and lone CRs and LFs among them;
        // one in three with lone LFs and CRs and no pair; one in three with lone CRs alone.
        // The text is read through a view that ends before what follows it in memory, which would
        // make a pair of a last CR.
        const int shape = cases % 3;
        std::wstring stored = RandomText(random) + L"\n\r\n\"";
        if (shape != 0) stored = WithoutPairs(stored, shape == 2);
        const bool cut = random() % 2;
        if (cut) stored.erase(stored.size() - (shape == 0 ? 4 : 3));
        const size_t size = stored.size();
        if (cut) stored += L"\n\r\n\"";
        const std::wstring_view text(stored.data(), size);
        const std::wstring copy(text);
        const ReferenceLines expected = ReferenceLayOut(copy, pageWidth, [&](wchar_t c) { return widths[c]; });

        TableMeasure measure(widths);
        for (int pass = 0; pass < 2; ++pass) {
            DisplayLines lines;
            std::vector<int> lineEnds;
            ASSERT_TRUE(LayOutText(text, pageWidth - 40, WidthSource{cache, measure}, lines, lineEnds));
            ASSERT_EQ(lines, expected.lines) << "pass " << pass << ", " << Describe(copy, pageWidth, widest);
            ASSERT_EQ(lineEnds, expected.lineEnds) << "pass " << pass << ", " << Describe(copy, pageWidth, widest);
        }
    }
    RecordProperty("cases", cases);
}
