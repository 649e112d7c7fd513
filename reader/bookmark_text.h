#pragma once
#include <string>

// One bookmark slot; slot 0 is the last position read.
struct BookmarkRecord {
    unsigned char kind = 0;
    std::wstring path;
    int page = 0;
    int position = 0;
    std::wstring label;
};

constexpr int kBookmarkSlots = 5;

// The registry value of a slot: "N_BM%02d", N_BM00 being the last position.
std::wstring BookmarkValueName(int slot);

// "name -> Pg(n)" with the part of the path after its last backslash and the 1-based page;
// "Empty" when the path holds no backslash.
std::wstring BookmarkLabel(const std::wstring& path, int page);

// A stored "kind;path;page;position" text as a record with its label. A text of the written
// shape keeps every ";" of its path; any other text is cut at its semicolons from the left, and
// the parts that do not start with a number are 0.
BookmarkRecord ParseBookmark(const std::wstring& text);
