#pragma once
#include <cstddef>
#include <vector>

// Lines on a page of this height for this line height; at least one, so that a font too tall
// for the page still shows a line per page.
int LinesPerPageFor(int height, int lineStep);

// Pages that hold at least one of lineCount lines; 0 without lines.
int PageCountFor(size_t lineCount, int linesPerPage);

// The page of the first display line that ends at or after position; -1 when there is none.
int PageHolding(const std::vector<int>& lineEnds, int linesPerPage, int position);

// Where the reader is: place, the position last gone to, while the spread shown (page, and the
// page after it in two-page mode) holds it; otherwise the end of the page's first line, or 0
// when the page has no lines. A place below 0 means the reader turned since.
int ReadingPosition(const std::vector<int>& lineEnds, int linesPerPage, int page, bool twoPage, int place);
