#include "viewer/picture/viewer_picture.h"

#include <utility>

#include "viewer/page_turn.h"
#include "viewer/spread.h"

CViewerPicture::CViewerPicture(ViewerHost& viewerHost, OpenedDocument document)
    : CViewer(viewerHost, document),
      fromArchive(document.pictures.fromArchive),
      unzipper(std::move(document.pictures.archive)),
      folder(std::move(document.pictures.folder)),
      pictures(std::move(document.pictures.pictures))
{
    host.SetCurrentPage(0);
}

bool CViewerPicture::TurnPage(int delta) { return Turn(delta, host.TwoPage()); }

bool CViewerPicture::Turn(int delta, bool doubled)
{
    const PageTurn turn = TargetOfTurn(host.CurrentPage(), delta, doubled, PageCount());
    if (!turn.inside) return false;
    host.SetCurrentPage(turn.target);
    if (turn.step == 0) return false;
    turnForward = turn.step > 0;
    needsRender = true;
    KeepTurnSnapshots(host.Surfaces(), host.Window());
    return true;
}

bool CViewerPicture::GoToPage(int page) { return GoToPageUndoubled(page); }

bool CViewerPicture::Find(std::wstring) { return true; }

void CViewerPicture::Refresh()
{
    needsRender = true;
    host.InvalidateWindow();
}

int CViewerPicture::GetPosition() { return 0; }
