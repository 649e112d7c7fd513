#include "viewer/picture/viewer_picture.h"

#include "reader/reader.h"
#include "viewer/spread.h"

int CViewerPicture::TurnPage(int delta)
{
    if (reader->twoPage) delta *= 2;
    const long long target = static_cast<long long>(reader->currentPage) + delta;
    if (target < 0 || target >= PageCount()) return 0;
    reader->currentPage = static_cast<int>(target);
    if (delta == 0) return 0;
    turnForward = delta > 0 ? 1 : 0;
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
