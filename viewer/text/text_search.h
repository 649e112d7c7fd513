#pragma once
#include <string_view>
#include <vector>

#include "viewer/text/display_lines.h"

// Where the search found the text: the display line and the code unit of that line the match
// begins at; line is -1 when nothing was found.
struct LineMatch {
    int line;
    size_t offset;
};

// The first display line, from the first line of firstPage on, that holds text anywhere as exact
// code units. The search never wraps to the start.
LineMatch FirstMatch(const DisplayLines& lines, int linesPerPage, int firstPage, std::wstring_view text);

// The page of FirstMatch's line; -1 when no line holds the text.
int PageOfFirstMatch(const DisplayLines& lines, int linesPerPage, int firstPage, std::wstring_view text);

// The position that stands for a match found in a layout of text, so that another layout shows
// the match's first code unit again: the position behind that unit, or the unit itself, or the
// position of the line, whichever stands for the line found in this layout.
int PositionOfMatch(std::wstring_view text, const DisplayLines& lines, const std::vector<int>& lineEnds,
                    LineMatch match);
