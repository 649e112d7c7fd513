#include "viewer/text/text_paging.h"

#include <algorithm>
#include <climits>

int LinesPerPageFor(int height, int lineStep, int reserved)
{
    const int lines = lineStep > 0 ? (height - reserved) / lineStep : 0;
    return lines > 0 ? lines : 1;
}

int LinesPerPageFor(int height, int lineStep) { return LinesPerPageFor(height, lineStep, 40); }

int PageCountFor(size_t lineCount, int linesPerPage)
{
    const long long perPage = linesPerPage;
    return static_cast<int>((static_cast<long long>(lineCount) + perPage - 1) / perPage);
}

int LineHolding(const std::vector<int>& lineEnds, int position)
{
    // The line ends never decrease, so the first one at or after position is found by halving.
    const auto found = std::lower_bound(lineEnds.begin(), lineEnds.end(), position);
    if (found == lineEnds.end()) return -1;
    const size_t line = static_cast<size_t>(found - lineEnds.begin());
    const long long before = static_cast<long long>(position) - 1;
    const bool behindSharedEnd =
        line >= 2 && lineEnds[line - 1] == before && lineEnds[line - 2] == before && lineEnds[line] > position;
    return static_cast<int>(behindSharedEnd ? line - 1 : line);
}

int PositionOfLine(const std::vector<int>& lineEnds, size_t line)
{
    const int end = lineEnds[line];
    const bool sharesEnd = line >= 1 && lineEnds[line - 1] == end && end < INT_MAX;
    if (sharesEnd && LineHolding(lineEnds, end + 1) == static_cast<int>(line)) return end + 1;
    return end;
}

int PositionInLines(const std::vector<int>& lineEnds, int position, size_t textLength)
{
    const bool inTextAfterLines = !lineEnds.empty() && position > lineEnds.back() &&
                                  static_cast<long long>(position) <= static_cast<long long>(textLength);
    return inTextAfterLines ? lineEnds.back() : position;
}

int PageHolding(const std::vector<int>& lineEnds, int linesPerPage, int position)
{
    const int line = LineHolding(lineEnds, position);
    return line < 0 ? -1 : line / linesPerPage;
}

int ReadingPosition(const std::vector<int>& lineEnds, int linesPerPage, int page, bool twoPage, int place)
{
    if (place >= 0) {
        const int holding = PageHolding(lineEnds, linesPerPage, place);
        if (holding >= 0 && (holding == page || (twoPage && holding == page + 1))) return place;
    }
    const long long first = static_cast<long long>(linesPerPage) * page;
    return first >= 0 && first < static_cast<long long>(lineEnds.size())
               ? PositionOfLine(lineEnds, static_cast<size_t>(first))
               : 0;
}
