#pragma once
#include <string_view>
#include <vector>

#include "viewer/text/display_lines.h"

// The memory the layout of one text fills: its display lines and their end positions.
struct LayoutStorage {
    DisplayLines lines;
    std::vector<int> lineEnds;
};

// Takes, in storage, room for the usual number of text's display lines (one and a half per source
// line) and for the characters the usual layout keeps of its own: every source line that holds a
// tab, its tabs as four spaces, and a quarter of the others for lines joined across a line break.
// The other lines are views into the text. Gives false, with storage empty, when that much memory
// cannot be had: the book is then too big to be shown.
bool ReserveLayoutStorage(std::wstring_view text, LayoutStorage& storage);

// Gives the room in storage to the layout about to fill lines and lineEnds, and leaves storage
// empty; what lines and lineEnds held before is released.
void TakeRoom(LayoutStorage& storage, DisplayLines& lines, std::vector<int>& lineEnds);
