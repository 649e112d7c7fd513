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

// Hands storage to the next layout of the reader's text, which fills it instead of allocating
// its own; storage is left empty and an earlier reservation not yet taken is released.
void SetAsideForNextLayout(LayoutStorage& storage);

// Gives the room set aside, if any is still waiting, to the layout about to fill lines and
// lineEnds; what they held before is released.
void TakeRoomSetAside(DisplayLines& lines, std::vector<int>& lineEnds);
