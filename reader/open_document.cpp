#include "reader/open_document.h"

#include <windows.h>

#include <memory>
#include <new>
#include <utility>

#include "reader/reader.h"
#include "viewer/picture/picture_document.h"
#include "viewer/picture/picture_order.h"
#include "viewer/text/decode_text.h"
#include "viewer/text/layout_storage.h"
#include "platform/whole_file.h"

namespace {

bool SameIgnoringAsciiCase(const std::wstring& a, const wchar_t* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

// A text file is held whole in memory; one larger than an int can count is not a book we can hold.
constexpr WholeFileRules kTextFileRules{0, true, 0x7FFFFFFE};

// The file's bytes with a terminating 0 after them.
bool ReadWholeTextFile(const wchar_t* path, std::unique_ptr<unsigned char[]>* bytes, DWORD* count)
{
    uint32_t read = 0;
    const auto room = [bytes](uint32_t size) {
        bytes->reset(new (std::nothrow) unsigned char[size + 1]);
        return bytes->get();
    };
    if (ReadFileWhole(path, kTextFileRules, room, &read) != WholeFileResult::Read) return false;
    (*bytes)[read] = 0;
    *count = read;
    return true;
}

// Reads and decodes a text file and takes the room its layout will fill; false, with the reader
// untouched, when the file cannot be read whole or the book is too big to be held.
bool PrepareText(const wchar_t* path, DocumentText* text, LayoutStorage* storage)
{
    std::unique_ptr<unsigned char[]> bytes;
    DWORD count = 0;
    if (!ReadWholeTextFile(path, &bytes, &count)) return false;
    if (!DecodeText(bytes.get(), count, *text)) return false;
    // The file's bytes are not needed beside the lines, so their room is given back first.
    bytes.reset();
    return ReserveLayoutStorage(*text, *storage);
}

}  // namespace

DocumentClass ClassOfExtension(const std::wstring& extension)
{
    if (SameIgnoringAsciiCase(extension, L"txt")) return DocumentClass::Text;
    if (SameIgnoringAsciiCase(extension, L"zip")) return DocumentClass::Pictures;
    for (const PictureFormat& format : kPictureFormats)
        if (SameIgnoringAsciiCase(extension, format.extension)) return DocumentClass::Pictures;
    return DocumentClass::None;
}

std::optional<OpenedDocument> ReadDocument(const wchar_t* path)
{
    // Everything the new document needs is made here; a book that cannot be held is then refused
    // like a file that cannot be read, and the shown one stays with its place.
    try {
        OpenedDocument document;
        document.path = path;
        const size_t dot = document.path.rfind(L'.');
        if (dot == std::wstring::npos) return std::nullopt;
        const size_t slash = document.path.rfind(L'\\');
        if (slash == std::wstring::npos) return std::nullopt;
        document.kind = ClassOfExtension(document.path.substr(dot + 1));
        if (document.kind == DocumentClass::None) return std::nullopt;
        document.fileName = document.path.substr(slash + 1);
        if (document.kind == DocumentClass::Text && !PrepareText(path, &document.text, &document.room))
            return std::nullopt;
        if (document.kind == DocumentClass::Pictures)
            document.pictures = ListPictureDocument(document.path, document.fileName);
        return document;
    } catch (const std::bad_alloc&) {
        // Only the names and the picture listing can throw.
        return std::nullopt;
    }
}

bool OpenDocument(const wchar_t* path)
{
    CReader& r = theReader;
    std::optional<OpenedDocument> document = ReadDocument(path);
    if (!document) return false;
    if (document->pictures.archiveNotOpened) {
        // The box runs a message loop of its own, in which the reader goes on showing the
        // document it shows and the user may open another; one opened meanwhile is newer and wins.
        const unsigned openedBefore = r.documentsOpened;
        MessageBoxW(nullptr, L"zip open fail", L"Quillet", MB_OK);
        if (r.documentsOpened != openedBefore) return false;
    }
    // The text a waiting document replaces stays with the viewer that shows it until the next
    // paint replaces that viewer too.
    r.pending = std::move(document);
    ++r.documentsOpened;
    InvalidateRect(r.window, nullptr, FALSE);
    return true;
}
