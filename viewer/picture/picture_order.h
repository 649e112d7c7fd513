#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "archive/unzipper.h"
#include "viewer/picture/picture_formats.h"

// One picture of the list: for a folder its bare file name and size 0, for an archive its full
// entry name, listed uncompressed size and the place it is read from; type is the code of its
// format (picture_formats.h).
struct PictureEntry {
    std::wstring name;
    uint32_t size = 0;
    uint8_t type = 0;
    ZipEntryPlace place;
};

// The picture type of a name by the extension it ends with (A-Z without case, no dot needed);
// kNoPicture for anything else.
uint8_t PictureTypeOf(const std::wstring& name);

// The letter c, A-Z taken as lower case.
inline wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// True when name ends with ending (lower-case ASCII), the letters A-Z of name taken as lower case.
bool EndsWithIgnoringAsciiCase(const std::wstring& name, const wchar_t* ending);

// Names order by their UTF-16 code units as unsigned numbers, a prefix first.
struct CodeUnitLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// Gathers the pictures of an archive or folder as they are listed: names that are no pictures
// are passed over, and a name met again brings its size but keeps the place of the name's first
// entry, so that two entries of one name read the first entry's bytes into the later one's size.
class PictureCollection {
public:
    void Offer(const std::wstring& name, uint32_t size, const ZipEntryPlace& place = ZipEntryPlace());
    // The pictures offered, in code-unit order of their names.
    std::vector<PictureEntry> InOrder() const;

private:
    std::map<std::wstring, PictureEntry, CodeUnitLess> byName_;
};
