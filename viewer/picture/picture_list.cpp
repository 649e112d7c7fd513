#include <windows.h>

#include <map>

#include "reader/reader.h"
#include "surface/owners.h"
#include "viewer/picture/viewer_picture.h"

namespace {

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool EndsWithIgnoringAsciiCase(const std::wstring& name, const wchar_t* ending)
{
    const size_t length = wcslen(ending);
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(name[name.size() - length + i]) != ending[i]) return false;
    return true;
}

// Names order by their UTF-16 code units as unsigned numbers, a prefix first.
struct CodeUnitLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const
    {
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < common; ++i) {
            const auto x = static_cast<uint16_t>(a[i]), y = static_cast<uint16_t>(b[i]);
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
};

using PictureMap = std::map<std::wstring, PictureEntry, CodeUnitLess>;

void Put(PictureMap& map, const std::wstring& name, uint32_t size, uint8_t type)
{
    PictureEntry& entry = map[name];
    entry.name = name;
    entry.size = size;
    entry.type = type;
}

void CopyInOrder(const PictureMap& map, std::vector<PictureEntry>& pictures)
{
    for (const auto& item : map) pictures.push_back(item.second);
}

}  // namespace

uint8_t PictureTypeOf(const std::wstring& name)
{
    const wchar_t* endings[] = {L"jpg", L"png", L"gif", L"bmp", L"wmf", L"emf"};
    for (uint8_t i = 0; i < 6; ++i)
        if (EndsWithIgnoringAsciiCase(name, endings[i])) return static_cast<uint8_t>(i + 1);
    return 0;
}

CViewerPicture::CViewerPicture(CReader* owner) : CViewer(owner) { BuildPictureList(); }

void CViewerPicture::BuildPictureList()
{
    if (!reader->newDocument) return;
    needsRender = 1;
    reader->newDocument = 0;
    reader->currentPage = 0;
    pictures.clear();

    const std::wstring& fileName = reader->fileName;
    const size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos || dot == 0) return;
    const std::wstring extension = fileName.substr(dot + 1);
    if (extension.size() == 3 && EndsWithIgnoringAsciiCase(extension, L"zip")) ListArchive();
    else ListFolder();
}

void CViewerPicture::ListArchive()
{
    fromArchive = 1;
    if (!unzipper.Open(reader->documentPath.c_str())) {
        MessageBoxW(nullptr, L"zip open fail", L"Quillet", MB_OK);
        return;
    }
    std::vector<ZipEntryInfo> entries;
    unzipper.ListEntries(entries);
    PictureMap map;
    for (const ZipEntryInfo& info : entries) {
        const std::wstring name = AnsiToWide(info.name);
        const uint8_t type = PictureTypeOf(name);
        if (type) Put(map, name, info.uncompressedSize, type);
    }
    CopyInOrder(map, pictures);
}

void CViewerPicture::ListFolder()
{
    const std::wstring& path = reader->documentPath;
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) return;
    folder = path.substr(0, slash + 1);

    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW((folder + L"*.*").c_str(), &found));
    if (!search) return;
    PictureMap map;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const uint8_t type = PictureTypeOf(found.cFileName);
        if (type) Put(map, found.cFileName, 0, type);
    } while (FindNextFileW(search.Get(), &found));
    CopyInOrder(map, pictures);
}
