#include "viewer/text/layout_storage.h"

#include <new>
#include <utility>

#include "viewer/text/code_units.h"

namespace {

// The room the lines of one way of ending source lines keep of their own, counted one source line
// at a time: a line with a tab all of it, a tab as four spaces; the others a quarter, for the
// display lines joined across the line break behind a source line that took one width break.
struct OwnCharacters {
    size_t withTabs = 0;
    size_t others = 0;
    size_t length = 0;  // of the source line so far
    size_t tabs = 0;
    void Unit(bool tab) { ++length, tabs += tab; }
    void EndOfLine(size_t units)
    {
        length += units;
        if (tabs) withTabs += length + 3 * tabs;
        else others += length;
        length = tabs = 0;
    }
    size_t Total() const { return withTabs + others / 4; }
};

}  // namespace

bool ReserveLayoutStorage(std::wstring_view text, LayoutStorage& storage)
{
    size_t pairs = 0;
    size_t lineFeeds = 0;
    size_t carriageReturns = 0;
    // The layout ends source lines at CR LF pairs if there are any, else at LFs, else at CRs; in
    // a text without pairs every LF and every CR stands alone. Each way is counted.
    OwnCharacters atPairs, atLineFeeds, atCarriageReturns;
    for (size_t p = 0; p < text.size(); ++p) {
        const wchar_t c = text[p];
        if (c == kCR && p + 1 < text.size() && text[p + 1] == kLF) {
            ++pairs, ++p;
            atPairs.EndOfLine(2);
            continue;
        }
        const bool tab = c == kTab;
        if (c == kCR) ++carriageReturns, atCarriageReturns.EndOfLine(1);
        else atCarriageReturns.Unit(tab);
        if (c == kLF) ++lineFeeds, atLineFeeds.EndOfLine(1);
        else atLineFeeds.Unit(tab);
        atPairs.Unit(tab);
    }
    atPairs.EndOfLine(0), atLineFeeds.EndOfLine(0), atCarriageReturns.EndOfLine(0);
    const size_t lineBreaks = pairs != 0 ? pairs : lineFeeds != 0 ? lineFeeds : carriageReturns;
    const OwnCharacters& own = pairs != 0 ? atPairs : lineFeeds != 0 ? atLineFeeds : atCarriageReturns;
    const size_t sourceLines = lineBreaks + 1;
    const size_t usualLines = sourceLines + sourceLines / 2;
    try {
        // The other lines are views into the text and take no room of their own.
        storage.lines.reserve(own.Total(), usualLines);
        storage.lineEnds.reserve(usualLines);
    } catch (const std::bad_alloc&) {
        storage = LayoutStorage();
        return false;
    }
    return true;
}

void TakeRoom(LayoutStorage& storage, DisplayLines& lines, std::vector<int>& lineEnds)
{
    lines = std::move(storage.lines);
    lineEnds = std::move(storage.lineEnds);
    storage = LayoutStorage();
}
