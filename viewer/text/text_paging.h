#pragma once
#include <cstddef>
#include <vector>

// Lines on a page of this height for this line height, reserved pixels of it holding no lines;
// at least one, so that a font too tall for the page still shows a line per page.
int LinesPerPageFor(int height, int lineStep, int reserved);
// The same with the 40 pixels a page reserves at 96 DPI.
int LinesPerPageFor(int height, int lineStep);

// Pages that hold at least one of lineCount lines; 0 without lines.
int PageCountFor(size_t lineCount, int linesPerPage);

// The display line a position stands for: the first line that ends at or after it, or -1 when
// there is none. The empty line added after a long paragraph ends where the paragraph's last line
// does; the position just behind that shared end (the LF of the pair) stands for the added line,
// so that a page beginning with it can be found again.
int LineHolding(const std::vector<int>& lineEnds, int position);

// The position that stands for a line: its end, or one past it for the added empty line that
// shares its end with the line before. LineHolding gives the line back.
int PositionOfLine(const std::vector<int>& lineEnds, size_t line);

// The position to look for in a layout: a position behind the last line's end that still lies in
// a text of textLength units (the end of a book that ends with a line break, or one laid out
// otherwise) stands for the last line; any other position stands for itself.
int PositionInLines(const std::vector<int>& lineEnds, int position, size_t textLength);

// The page of the line a position stands for; -1 when there is none.
int PageHolding(const std::vector<int>& lineEnds, int linesPerPage, int position);

// Where the reader is: place, the position last gone to, while the spread shown (page, and the
// page after it in two-page mode) holds it; otherwise the position of the page's first line, or
// of the first later line of the spread when that one's leads elsewhere, or 0 when the page has no
// lines. A place below 0 means the reader turned since.
int ReadingPosition(const std::vector<int>& lineEnds, int linesPerPage, int page, bool twoPage, int place);
