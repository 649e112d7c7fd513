#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One picture of the list: for a folder its bare file name and size 0, for an archive its full
// entry name and listed uncompressed size.
struct PictureEntry {
    std::wstring name;
    uint32_t size = 0;
    uint8_t type = 0;
};

// The picture type of a name by its last three characters (A-Z without case): 1 jpg, 2 png,
// 3 gif, 4 bmp, 5 wmf, 6 emf; 0 for anything else, also for names shorter than three.
uint8_t PictureTypeOf(const std::wstring& name);

// True when name ends with ending (lower-case ASCII), the letters A-Z of name taken as lower case.
bool EndsWithIgnoringAsciiCase(const std::wstring& name, const wchar_t* ending);

// Names order by their UTF-16 code units as unsigned numbers, a prefix first.
struct CodeUnitLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

// Gathers the pictures of an archive or folder as they are listed: names that are no pictures
// are passed over, and a name met again replaces what it brought before.
class PictureCollection {
public:
    void Offer(const std::wstring& name, uint32_t size);
    // The pictures offered, in code-unit order of their names.
    std::vector<PictureEntry> InOrder() const;

private:
    std::map<std::wstring, PictureEntry, CodeUnitLess> byName_;
};
