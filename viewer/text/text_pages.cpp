#include <string>

#include "reader/reader.h"
#include "viewer/page_turn.h"
#include "viewer/spread.h"
#include "viewer/text/text_paging.h"
#include "viewer/text/text_search.h"
#include "viewer/text/viewer_text.h"

int CViewerText::PageCount() const { return PageCountFor(lines.size(), LinesPerPage()); }

void CViewerText::ShowPageCounter()
{
    const std::wstring counter = L" [" + std::to_wstring(reader->currentPage + 1) + L" / " +
                                 std::to_wstring(PageCount()) + L"]";
    ShowTitle(counter);
}

int CViewerText::TurnPage(int delta)
{
    const PageTurn turn = TargetOfTurn(reader->currentPage, delta, reader->twoPage != 0, PageCount());
    if (!turn.inside) {
        // A book without lines still names itself, so the title never shows the book before it.
        if (turn.step == 0 && PageCount() == 0) ShowPageCounter();
        return 0;
    }
    reader->currentPage = turn.target;
    ShowPageCounter();
    InvalidateRect(reader->window, nullptr, FALSE);
    if (turn.step == 0) return 0;
    place = -1;
    turnForward = turn.step > 0 ? 1 : 0;
    needsRender = 1;
    KeepTurnSnapshots(reader->window);
    return 1;
}

int CViewerText::GoToPage(int page) { return GoToPageUndoubled(page); }

int CViewerText::GoToPosition(int position)
{
    position = PositionInLines(lineEnds, position, textLength);
    const int page = PageHolding(lineEnds, LinesPerPage(), position);
    if (page < 0) return 0;
    const int result = GoToPage(page);
    place = position;
    return result;
}

int CViewerText::GetPosition()
{
    return ReadingPosition(lineEnds, LinesPerPage(), reader->currentPage, reader->twoPage != 0, place);
}

int CViewerText::Find(std::wstring text)
{
    const LineMatch match = FirstMatch(lines, LinesPerPage(), reader->currentPage, text);
    if (match.line < 0) return 0;
    GoToPage(match.line / LinesPerPage());
    // The place is the text found, so that a later layout shows it again; the lines keep the text
    // they show, also while a newer document waits for its viewer.
    place = PositionOfMatch(lines.Text(), lines, lineEnds, match);
    return 1;
}
