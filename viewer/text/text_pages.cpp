#include <string>

#include "viewer/page_turn.h"
#include "viewer/text/text_paging.h"
#include "viewer/text/text_search.h"
#include "viewer/text/viewer_text.h"

int CViewerText::PageCount() const { return PageCountFor(lines.size(), LinesPerPage()); }

void CViewerText::ShowPageCounter()
{
    const std::wstring counter = L" [" + std::to_wstring(host.CurrentPage() + 1) + L" / " +
                                 std::to_wstring(PageCount()) + L"]";
    ShowTitle(counter);
}

void CViewerText::ShowTurn(const PageTurn& turn)
{
    if (!turn.inside) {
        // A book without lines still names itself, so the title never shows the book before it.
        if (turn.step == 0 && PageCount() == 0) ShowPageCounter();
        return;
    }
    ShowPageCounter();
    host.InvalidateWindow();
    // After a turn the place is the first line shown.
    if (turn.step != 0) place = -1;
}

bool CViewerText::GoToPosition(int position)
{
    position = PositionInLines(lineEnds, position, textLength);
    const int page = PageHolding(lineEnds, LinesPerPage(), position);
    if (page < 0) return false;
    const bool result = GoToPage(page);
    place = position;
    return result;
}

int CViewerText::GetPosition()
{
    return ReadingPosition(lineEnds, LinesPerPage(), host.CurrentPage(), host.TwoPage(), place);
}

bool CViewerText::Find(std::wstring text)
{
    const LineMatch match = FirstMatch(lines, LinesPerPage(), host.CurrentPage(), text);
    if (match.line < 0) return false;
    GoToPage(match.line / LinesPerPage());
    // The place is the text found, so that a later layout shows it again; the lines keep the text
    // they show, also while a newer document waits for its viewer.
    place = PositionOfMatch(lines.Text(), lines, lineEnds, match);
    return true;
}
