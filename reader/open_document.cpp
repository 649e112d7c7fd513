#include "reader/open_document.h"

#include <windows.h>

#include <memory>
#include <new>

#include "reader/reader.h"
#include "viewer/text/decode_text.h"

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
    const std::wstring whole(path);
    const size_t dot = whole.rfind(L'.');
    if (dot == std::wstring::npos) return;
    const size_t slash = whole.rfind(L'\\');
    if (slash == std::wstring::npos) return;
    const DocumentClass kind = ClassOfExtension(whole.substr(dot + 1));
    if (kind == DocumentClass::None) return;

    std::unique_ptr<unsigned char[]> bytes;
    DWORD count = 0;
    if (kind == DocumentClass::Text && !ReadWholeTextFile(path, &bytes, &count)) return;

    CReader& r = theReader;
    r.documentPath = whole;
    r.fileName = whole.substr(slash + 1);
    InvalidateRect(r.window, nullptr, FALSE);
    if (kind == DocumentClass::Text) {
        DecodeText(bytes.get(), count);
        r.documentKind = 0;
    } else {
        r.documentKind = 1;
    }
    r.newDocument = 1;
    ++r.documentsOpened;
}
