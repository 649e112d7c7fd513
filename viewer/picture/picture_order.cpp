#include "viewer/picture/picture_order.h"

#include <cwchar>
#include <iterator>

bool EndsWithIgnoringAsciiCase(const std::wstring& name, const wchar_t* ending)
{
    const size_t length = std::wcslen(ending);
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (LowerAscii(name[name.size() - length + i]) != ending[i]) return false;
    return true;
}

uint8_t PictureTypeOf(const std::wstring& name)
{
    for (size_t row = 0; row < std::size(kPictureFormats); ++row)
        if (EndsWithIgnoringAsciiCase(name, kPictureFormats[row].extension)) return static_cast<uint8_t>(row + 1);
    return kNoPicture;
}

bool CodeUnitLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<uint16_t>(a[i]), y = static_cast<uint16_t>(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

void PictureCollection::Offer(const std::wstring& name, uint32_t size, const ZipEntryPlace& place)
{
    const uint8_t type = PictureTypeOf(name);
    if (!type) return;
    const auto made = byName_.emplace(name, PictureEntry());
    PictureEntry& entry = made.first->second;
    if (made.second) {
        entry.name = name;
        entry.type = type;
        entry.place = place;
    }
    entry.size = size;
}

std::vector<PictureEntry> PictureCollection::InOrder() const
{
    std::vector<PictureEntry> pictures;
    pictures.reserve(byName_.size());
    for (const auto& item : byName_) pictures.push_back(item.second);
    return pictures;
}
