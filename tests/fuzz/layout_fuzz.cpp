// Lays out each input as a text and searches its lines. The first five bytes choose the page
// width (two), the widest character, the lines per page with the length of the text searched for,
// and the page the search starts on; the rest are UTF-16 code units, little-endian. The lines must
// be those of the plain layout of the tests, a text with CR LF line ends must give the same lines
// with LF or CR line ends, every page's position must lead back to it, the search must stop at the
// first page holding the text, and AddressSanitizer reports any read or write outside the text,
// the lines and the tables.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/native/reference_layout.h"
#include "viewer/text/layout_core.h"
#include "viewer/text/text_paging.h"
#include "viewer/text/text_search.h"

namespace {

// A width from 1 to widest for each code unit, and whether the cache holds it before the layout.
uint32_t Mix(uint32_t unit) { return (unit * 2654435761u) >> 7; }
int WidthOf(wchar_t unit, int widest) { return 1 + static_cast<int>(Mix(static_cast<uint16_t>(unit)) % widest); }
bool Cached(wchar_t unit) { return Mix(static_cast<uint16_t>(unit) + 1) & 1; }

class MixedMeasure final : public UnitMeasure {
public:
    explicit MixedMeasure(int widest) : widest_(widest) {}
    int Measure(wchar_t unit) override { return WidthOf(unit, widest_); }

private:
    int widest_;
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "layout_fuzz: %s\n", what);
    std::abort();
}

// The twin of a text whose source lines end at CR LF pairs, with each pair written as lineEnd
// alone, when the twin has the same source lines: the text holds no lone LF, no CR before a pair,
// and, for a twin with CRs, no lone CR. Empty when it has no twin. at gives, for each position of
// the text and its end, the position in the twin.
std::wstring TwinOf(const std::wstring& text, wchar_t lineEnd, std::vector<int>& at)
{
    std::wstring twin;
    at.clear();
    bool pairs = false;
    for (size_t p = 0; p < text.size(); ++p) {
        at.push_back(static_cast<int>(twin.size()));
        const bool pair = text[p] == L'\r' && p + 1 < text.size() && text[p + 1] == L'\n';
        if (pair) {
            if (p > 0 && text[p - 1] == L'\r') return {};
            pairs = true;
            twin += lineEnd;
            at.push_back(static_cast<int>(twin.size()));
            ++p;
        } else {
            if (text[p] == L'\n' || (text[p] == L'\r' && lineEnd == L'\r')) return {};
            twin += text[p];
        }
    }
    at.push_back(static_cast<int>(twin.size()));
    return pairs ? twin : std::wstring();
}

// Every page's position leads back to its spread, in both modes. Only a page of one line that
// is an empty line without a unit of its own (it shares its end with the line before, and the
// next line ends on the unit behind) has none.
void CheckPagePositions(const DisplayLines& lines, const std::vector<int>& lineEnds, int linesPerPage)
{
    const int pages = static_cast<int>((lines.size() + linesPerPage - 1) / linesPerPage);
    for (const bool twoPage : {false, true}) {
        for (int page = 0; page < pages; page += twoPage ? 2 : 1) {
            const int position = ReadingPosition(lineEnds, linesPerPage, page, twoPage, -1);
            const int holding = PageHolding(lineEnds, linesPerPage, position);
            if (holding == page || (twoPage && holding == page + 1)) continue;
            const size_t first = static_cast<size_t>(page) * linesPerPage;
            const bool withoutRoom = first >= 1 && first + 1 < lineEnds.size() &&
                                     lineEnds[first] == lineEnds[first - 1] && lineEnds[first + 1] == lineEnds[first] + 1;
            if (!twoPage && linesPerPage == 1 && withoutRoom && lines[first].empty()) continue;
            Fail("a page's position leads to another page");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5) return 0;
    const int pageWidth = 200 + (data[0] | data[1] << 8) % 1801;
    const int widest = 1 + data[2] * 300 / 256;
    const int linesPerPage = 1 + data[3] % 40;
    const size_t needleLength = data[3] / 40;
    std::wstring text;
    for (size_t i = 5; i + 1 < size; i += 2) text += static_cast<wchar_t>(data[i] | data[i + 1] << 8);

    static std::vector<unsigned char> cache(65536);
    std::fill(cache.begin(), cache.end(), 0xFF);
    for (wchar_t c : text)
        if (Cached(c) && WidthOf(c, widest) < 0xFF) cache[static_cast<uint16_t>(c)] = static_cast<unsigned char>(WidthOf(c, widest));
    MixedMeasure measure(widest);
    DisplayLines lines;
    std::vector<int> lineEnds;
    if (!LayOutText(text, pageWidth - 40, WidthSource{cache, measure}, lines, lineEnds)) Fail("no memory");
    const ReferenceLines expected = ReferenceLayOut(text, pageWidth, [&](wchar_t c) { return WidthOf(c, widest); });
    if (!(lines == expected.lines)) Fail("lines differ from the plain layout");
    if (lineEnds != expected.lineEnds) Fail("line ends differ from the plain layout");
    CheckPagePositions(lines, lineEnds, linesPerPage);

    // The same book saved with LF or CR line ends is laid out alike, at the twin's positions.
    for (wchar_t lineEnd : {L'\n', L'\r'}) {
        std::vector<int> at;
        const std::wstring twin = TwinOf(text, lineEnd, at);
        if (twin.empty()) continue;
        DisplayLines twinLines;
        std::vector<int> twinEnds;
        if (!LayOutText(twin, pageWidth - 40, WidthSource{cache, measure}, twinLines, twinEnds)) Fail("no memory");
        if (!(twinLines == expected.lines)) Fail("a twin with one-unit line ends has other lines");
        for (size_t i = 0; i < lineEnds.size(); ++i)
            if (twinEnds[i] != at[lineEnds[i]]) Fail("a twin with one-unit line ends has other line ends");
        CheckPagePositions(twinLines, twinEnds, linesPerPage);
    }

    // The text searched for is a piece of the middle line, so that it is often found.
    if (lines.empty()) return 0;
    const std::wstring_view middle = lines[lines.size() / 2];
    const std::wstring needle(middle.substr(middle.size() / 3, needleLength));
    const int pages = static_cast<int>((lines.size() + linesPerPage - 1) / linesPerPage);
    const int firstPage = data[4] % (pages + 1);
    const int page = PageOfFirstMatch(lines, linesPerPage, firstPage, needle);
    int plain = -1;
    for (size_t i = static_cast<size_t>(firstPage) * linesPerPage; i < lines.size() && plain < 0; ++i)
        if (std::wstring(lines[i]).find(needle) != std::wstring::npos) plain = static_cast<int>(i / linesPerPage);
    if (page != plain) Fail("the search stopped elsewhere");

    // The place kept for the text found lies in the text, and where widths leave every line a
    // position of its own it stands for the line found.
    const LineMatch match = FirstMatch(lines, linesPerPage, firstPage, needle);
    if (match.line >= 0) {
        const int place = PositionOfMatch(text, lines, lineEnds, match);
        if (place < 0 || static_cast<size_t>(place) > text.size()) Fail("the place of a match lies outside the text");
        const bool sharedEndsHaveRoom = [&] {
            for (size_t i = 1; i + 1 < lineEnds.size(); ++i)
                if (lineEnds[i] == lineEnds[i - 1] && lineEnds[i + 1] <= lineEnds[i] + 1) return false;
            return true;
        }();
        if (sharedEndsHaveRoom && LineHolding(lineEnds, place) != match.line) Fail("the place of a match leads elsewhere");
    }
    return 0;
}
