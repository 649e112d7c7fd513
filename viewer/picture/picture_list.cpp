#include <windows.h>

#include "platform/owners.h"
#include "viewer/code_page.h"
#include "viewer/picture/picture_document.h"

namespace {

void ListArchive(const std::wstring& path, PictureDocument& document)
{
    document.fromArchive = true;
    auto archive = std::make_unique<Unzipper>();
    if (!archive->Open(path.c_str())) {
        document.archiveNotOpened = true;
        return;
    }
    std::vector<ZipEntryInfo> entries;
    archive->ListEntries(entries);
    PictureCollection collection;
    for (const ZipEntryInfo& info : entries) collection.Offer(NameOfEntry(info), info.uncompressedSize, info.place);
    document.pictures = collection.InOrder();
    document.archive = std::move(archive);
}

void ListFolder(const std::wstring& path, PictureDocument& document)
{
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) return;
    document.folder = path.substr(0, slash + 1);

    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW((document.folder + L"*.*").c_str(), &found));
    if (!search) return;
    PictureCollection collection;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) collection.Offer(found.cFileName, 0);
    } while (FindNextFileW(search.Get(), &found));
    document.pictures = collection.InOrder();
}

}  // namespace

PictureDocument ListPictureDocument(const std::wstring& path, const std::wstring& fileName)
{
    PictureDocument document;
    const size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0) return document;
    const std::wstring extension = fileName.substr(dot + 1);
    if (extension.size() == 3 && EndsWithIgnoringAsciiCase(extension, L"zip")) ListArchive(path, document);
    else ListFolder(path, document);
    return document;
}
