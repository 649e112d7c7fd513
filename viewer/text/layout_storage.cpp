#include "viewer/text/layout_storage.h"

#include <new>
#include <utility>

#include "viewer/text/code_units.h"

namespace {

// The room that opening a book took for laying out the reader's text, until a layout takes it.
LayoutStorage setAside;
bool haveSetAside = false;

}  // namespace

bool ReserveLayoutStorage(std::wstring_view text, LayoutStorage& storage)
{
    size_t pairs = 0;
    size_t lineFeeds = 0;
    size_t carriageReturns = 0;
    size_t tabs = 0;
    for (size_t p = 0; p < text.size(); ++p) {
        if (text[p] == kTab) {
            ++tabs;
        } else if (text[p] == kCR) {
            if (p + 1 < text.size() && text[p + 1] == kLF) ++pairs, ++p;
            else ++carriageReturns;
        } else if (text[p] == kLF) {
            ++lineFeeds;
        }
    }
    // The layout ends source lines at CR LF pairs if there are any, else at LFs, else at CRs; in
    // a text without pairs every LF and every CR stands alone.
    const size_t lineBreaks = pairs != 0 ? pairs : lineFeeds != 0 ? lineFeeds : carriageReturns;
    const size_t sourceLines = lineBreaks + 1;
    const size_t usualLines = sourceLines + sourceLines / 2;
    try {
        // A tab stands as four spaces and every other code unit as at most itself, so the lines
        // never hold more; the layout then never asks for more room for the characters.
        storage.lines.reserve(text.size() + 3 * tabs, usualLines);
        storage.lineEnds.reserve(usualLines);
    } catch (const std::bad_alloc&) {
        storage = LayoutStorage();
        return false;
    }
    return true;
}

void SetAsideForNextLayout(LayoutStorage& storage)
{
    setAside = std::move(storage);
    storage = LayoutStorage();
    haveSetAside = true;
}

void TakeRoomSetAside(DisplayLines& lines, std::vector<int>& lineEnds)
{
    if (!haveSetAside) return;
    lines = std::move(setAside.lines);
    lineEnds = std::move(setAside.lineEnds);
    haveSetAside = false;
}
