#include "viewer/picture/viewer_picture.h"

#include <utility>

CViewerPicture::CViewerPicture(ViewerHost& viewerHost, OpenedDocument document)
    : CViewer(viewerHost, document),
      fromArchive(document.pictures.fromArchive),
      unzipper(std::move(document.pictures.archive)),
      folder(std::move(document.pictures.folder)),
      pictures(std::move(document.pictures.pictures))
{
    host.SetCurrentPage(0);
}

bool CViewerPicture::Find(std::wstring) { return true; }
