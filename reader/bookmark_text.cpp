#include "reader/bookmark_text.h"

#include <cwchar>

#include "reader/scan_decimal.h"

namespace {

// A whole field as "%d" writes an int: an optional minus and at most ten digits, nothing else,
// within the int range; its value goes into value.
bool ReadWrittenNumber(const std::wstring& field, int* value)
{
    const size_t digits = !field.empty() && field[0] == L'-' ? 1 : 0;
    if (field.size() == digits || field.size() > digits + 10) return false;
    for (size_t i = digits; i < field.size(); ++i)
        if (field[i] < L'0' || field[i] > L'9') return false;
    return ScanDecimal(field, value);
}

// The text this program writes, "%d;%s;%d;%d": the path is everything between the first ";"
// and the one before the last, so a path holding ";" comes back whole.
bool ParseWrittenShape(const std::wstring& text, BookmarkRecord* record)
{
    const size_t first = text.find(L';');
    const size_t last = text.rfind(L';');
    if (first == std::wstring::npos || last == first) return false;
    const size_t beforeLast = text.rfind(L';', last - 1);
    if (beforeLast == first) return false;
    int kind = 0, page = 0, position = 0;
    if (!ReadWrittenNumber(text.substr(0, first), &kind) ||
        !ReadWrittenNumber(text.substr(beforeLast + 1, last - beforeLast - 1), &page) ||
        !ReadWrittenNumber(text.substr(last + 1), &position))
        return false;
    record->kind = static_cast<unsigned char>(kind);
    record->path = text.substr(first + 1, beforeLast - first - 1);
    record->page = page;
    record->position = position;
    return true;
}

// Takes the part of rest before its first ";" and leaves rest after it; false when there is none.
bool TakeField(std::wstring* rest, std::wstring* field)
{
    const size_t semicolon = rest->find(L';');
    if (semicolon == std::wstring::npos) return false;
    *field = rest->substr(0, semicolon);
    rest->erase(0, semicolon + 1);
    return true;
}

// Any other text: each field is cut at the next ";" from the left; a missing ";" skips the field.
void ParseFromTheLeft(const std::wstring& text, BookmarkRecord* record)
{
    std::wstring rest = text;
    std::wstring field;
    int kind = 0;
    if (TakeField(&rest, &field)) ScanDecimal(field, &kind);
    record->kind = static_cast<unsigned char>(kind);
    if (TakeField(&rest, &field)) record->path = field;
    if (TakeField(&rest, &field)) ScanDecimal(field, &record->page);
    ScanDecimal(rest, &record->position);
}

}  // namespace

std::wstring BookmarkValueName(int slot)
{
    wchar_t name[16];
    swprintf(name, 16, L"N_BM%02d", slot);
    return name;
}

std::wstring BookmarkLabel(const std::wstring& path, int page)
{
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) return L"Empty";
    return path.substr(slash + 1) + L" -> Pg(" + std::to_wstring(static_cast<long long>(page) + 1) + L")";
}

BookmarkRecord ParseBookmark(const std::wstring& text)
{
    BookmarkRecord record;
    if (!ParseWrittenShape(text, &record)) ParseFromTheLeft(text, &record);
    record.label = BookmarkLabel(record.path, record.page);
    return record;
}
