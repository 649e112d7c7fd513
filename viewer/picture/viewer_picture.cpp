#include "viewer/picture/viewer_picture.h"

#include "reader/reader.h"
#include "viewer/page_turn.h"
#include "viewer/spread.h"

int CViewerPicture::TurnPage(int delta)
{
    const PageTurn turn = TargetOfTurn(reader->currentPage, delta, reader->twoPage != 0, PageCount());
    if (!turn.inside) return 0;
    reader->currentPage = turn.target;
    if (turn.step == 0) return 0;
    turnForward = turn.step > 0 ? 1 : 0;
    needsRender = 1;
    KeepTurnSnapshots(reader->window);
    return 1;
}

int CViewerPicture::GoToPage(int page) { return GoToPageUndoubled(page); }

int CViewerPicture::Find(std::wstring) { return 1; }

void CViewerPicture::Refresh()
{
    needsRender = 1;
    InvalidateRect(reader->window, nullptr, FALSE);
}

int CViewerPicture::GetPosition() { return 0; }
int CViewerPicture::IsPictureViewer() { return 1; }
