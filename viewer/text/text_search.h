#pragma once
#include <string_view>

#include "viewer/text/display_lines.h"

// The page of the first display line, from the first line of firstPage on, that holds text
// anywhere as exact code units; -1 when no line does. The search never wraps to the start.
int PageOfFirstMatch(const DisplayLines& lines, int linesPerPage, int firstPage, std::wstring_view text);
