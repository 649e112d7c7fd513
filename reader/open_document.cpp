#include "reader/open_document.h"

#include <windows.h>

#include <memory>
#include <new>

#include "reader/reader.h"
#include "viewer/text/decode_text.h"
#include "viewer/text/layout_storage.h"

namespace {

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool SameIgnoringAsciiCase(const std::wstring& a, const wchar_t* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

// Closes the file it holds when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { if (Valid()) CloseHandle(handle_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// A text file is held whole in memory; one larger than an int can count is not a book we can hold.
constexpr DWORD kLargestTextFile = 0x7FFFFFFE;

bool ReadWholeTextFile(const wchar_t* path, std::unique_ptr<unsigned char[]>* bytes, DWORD* count)
{
    FileHandle file(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargestTextFile) return false;
    const DWORD wanted = static_cast<DWORD>(size.QuadPart);
    bytes->reset(new (std::nothrow) unsigned char[wanted + 1]);
    if (!*bytes) return false;
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes->get(), wanted, &read, nullptr) || read != wanted) return false;
    (*bytes)[wanted] = 0;
    *count = wanted;
    return true;
}

// Reads and decodes a text file and takes the room its layout will fill; false, with the reader
// untouched, when the file cannot be read whole or the book is too big to be held.
bool PrepareText(const wchar_t* path, std::wstring* text, LayoutStorage* storage)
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
    for (const wchar_t* picture : {L"jpg", L"zip", L"gif", L"bmp", L"wmf", L"emf", L"png"})
        if (SameIgnoringAsciiCase(extension, picture)) return DocumentClass::Pictures;
    return DocumentClass::None;
}

void OpenDocument(const wchar_t* path)
{
    // Everything the new document needs is made first; a book that cannot be held is then
    // refused like a file that cannot be read, and the shown one stays with its place.
    try {
        std::wstring documentPath(path);
        const size_t dot = documentPath.rfind(L'.');
        if (dot == std::wstring::npos) return;
        const size_t slash = documentPath.rfind(L'\\');
        if (slash == std::wstring::npos) return;
        const DocumentClass kind = ClassOfExtension(documentPath.substr(dot + 1));
        if (kind == DocumentClass::None) return;
        std::wstring fileName = documentPath.substr(slash + 1);

        std::wstring text;
        LayoutStorage storage;
        if (kind == DocumentClass::Text && !PrepareText(path, &text, &storage)) return;

        // Nothing below can fail.
        CReader& r = theReader;
        r.documentPath.swap(documentPath);
        r.fileName.swap(fileName);
        InvalidateRect(r.window, nullptr, FALSE);
        if (kind == DocumentClass::Text) {
            r.text.swap(text);
            SetAsideForNextLayout(storage);
            r.documentKind = 0;
        } else {
            r.documentKind = 1;
        }
        r.newDocument = 1;
        ++r.documentsOpened;
    } catch (const std::bad_alloc&) {
        // Only the names can throw, and they are made before the reader is touched.
    }
}
