#include <algorithm>
#include <string>

#include "reader/reader.h"
#include "viewer/spread.h"
#include "viewer/text/viewer_text.h"

int LinesPerPageFor(int height, int lineStep)
{
    const int lines = lineStep > 0 ? (height - 40) / lineStep : 0;
    return lines > 0 ? lines : 1;
}

int CViewerText::PageCount() const
{
    const long long perPage = LinesPerPage();
    return static_cast<int>((static_cast<long long>(lines.size()) + perPage - 1) / perPage);
}

void CViewerText::ShowPageCounter()
{
    const std::wstring counter = L" [" + std::to_wstring(reader->currentPage + 1) + L" / " +
                                 std::to_wstring(PageCount()) + L"]";
    ShowTitle(counter);
}

int CViewerText::TurnPage(int delta)
{
    if (reader->twoPage) delta *= 2;
    const long long target = static_cast<long long>(reader->currentPage) + delta;
    if (target < 0 || target >= PageCount()) {
        // A book without lines still names itself, so the title never shows the book before it.
        if (delta == 0 && PageCount() == 0) ShowPageCounter();
        return 0;
    }
    reader->currentPage = static_cast<int>(target);
    ShowPageCounter();
    InvalidateRect(reader->window, nullptr, FALSE);
    if (delta == 0) return 0;
    place = -1;
    turnForward = delta > 0 ? 1 : 0;
    needsRender = 1;
    KeepTurnSnapshots(reader->window);
    return 1;
}

int CViewerText::GoToPage(int page) { return GoToPageUndoubled(page); }

int CViewerText::PageHolding(int position) const
{
    // The line ends never decrease, so the first one at or after position is found by halving.
    const auto line = std::lower_bound(lineEnds.begin(), lineEnds.end(), position);
    if (line == lineEnds.end()) return -1;
    return static_cast<int>((line - lineEnds.begin()) / LinesPerPage());
}

bool CViewerText::ShownSpreadHolds(int position) const
{
    const int page = PageHolding(position);
    return page >= 0 && (page == reader->currentPage || (reader->twoPage && page == reader->currentPage + 1));
}

int CViewerText::GoToPosition(int position)
{
    const int page = PageHolding(position);
    if (page < 0) return 0;
    const int result = GoToPage(page);
    place = position;
    return result;
}

int CViewerText::GetPosition()
{
    if (place >= 0 && ShownSpreadHolds(place)) return place;
    const long long first = static_cast<long long>(LinesPerPage()) * reader->currentPage;
    return first < static_cast<long long>(lineEnds.size()) ? lineEnds[static_cast<size_t>(first)] : 0;
}

int CViewerText::Find(std::wstring text)
{
    const size_t perPage = LinesPerPage();
    const int startPage = reader->currentPage;
    for (size_t i = perPage * startPage; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::wstring::npos) {
            GoToPage(static_cast<int>(i / perPage));
            return 1;
        }
    }
    return 0;
}
