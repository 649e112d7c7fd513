#include <windows.h>

#include "platform/owners.h"
#include "viewer/code_page.h"
#include "viewer/picture/viewer_picture.h"

CViewerPicture::CViewerPicture(ViewerHost& viewerHost, const OpenedDocument& document)
    : CViewer(viewerHost, document)
{
    BuildPictureList();
}

void CViewerPicture::BuildPictureList()
{
    host.SetCurrentPage(0);
    const std::wstring& fileName = shown.fileName;
    const size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0) return;
    const std::wstring extension = fileName.substr(dot + 1);
    if (extension.size() == 3 && EndsWithIgnoringAsciiCase(extension, L"zip")) ListArchive();
    else ListFolder();
}

void CViewerPicture::ListArchive()
{
    fromArchive = true;
    if (!unzipper.Open(shown.path.c_str())) {
        MessageBoxW(nullptr, L"zip open fail", L"Quillet", MB_OK);
        return;
    }
    std::vector<ZipEntryInfo> entries;
    unzipper.ListEntries(entries);
    PictureCollection collection;
    for (const ZipEntryInfo& info : entries) collection.Offer(AnsiToWide(info.name), info.uncompressedSize);
    pictures = collection.InOrder();
}

void CViewerPicture::ListFolder()
{
    const std::wstring& path = shown.path;
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) return;
    folder = path.substr(0, slash + 1);

    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW((folder + L"*.*").c_str(), &found));
    if (!search) return;
    PictureCollection collection;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) collection.Offer(found.cFileName, 0);
    } while (FindNextFileW(search.Get(), &found));
    pictures = collection.InOrder();
}
