#pragma once
#include <string>
#include <vector>

#include "viewer/text/display_lines.h"

// The memory the layout of one text fills: its display lines and their end positions.
struct LayoutStorage {
    DisplayLines lines;
    std::vector<int> lineEnds;
};

// Takes, in storage, all the room that the characters of text's display lines need and room for
// the usual number of lines (one and a half per source line). Gives false, with storage empty,
// when that much memory cannot be had: the book is then too big to be shown.
bool ReserveLayoutStorage(const std::wstring& text, LayoutStorage& storage);

// Hands storage to the next layout of the reader's text, which fills it instead of allocating
// its own; storage is left empty and an earlier reservation not yet taken is released.
void SetAsideForNextLayout(LayoutStorage& storage);
