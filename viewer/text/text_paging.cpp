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

namespace {

bool SpreadHolds(const std::vector<int>& lineEnds, int linesPerPage, int page, bool twoPage, int position)
{
    const int holding = PageHolding(lineEnds, linesPerPage, position);
    return holding >= 0 && (holding == page || (twoPage && holding == page + 1));
}

// The position of the spread's first line; when that leads elsewhere, the position of the first
// of its later lines that leads back. In a text whose line ends are one unit, the unit behind the
// end that the added empty line shares may be where the next line ends (a quote alone on its
// source line ends there), so a spread beginning with the added line stands at the next line. A
// quote as wide as a line that breaks before itself leaves the same kind of empty line.
int PositionOfSpread(const std::vector<int>& lineEnds, int linesPerPage, int page, bool twoPage)
{
    const long long first = static_cast<long long>(linesPerPage) * page;
    const long long count = static_cast<long long>(lineEnds.size());
    if (first < 0 || first >= count) return 0;
    const long long end = std::min(count, first + static_cast<long long>(linesPerPage) * (twoPage ? 2 : 1));
    for (long long line = first; line < end; ++line) {
        const int position = PositionOfLine(lineEnds, static_cast<size_t>(line));
        if (SpreadHolds(lineEnds, linesPerPage, page, twoPage, position)) return position;
    }
    // Every line leads elsewhere only on a page of one empty line without a unit of its own,
    // which then stands where the line before it does.
    return PositionOfLine(lineEnds, static_cast<size_t>(first));
}

}  // namespace

int ReadingPosition(const std::vector<int>& lineEnds, int linesPerPage, int page, bool twoPage, int place)
{
    if (place >= 0 && SpreadHolds(lineEnds, linesPerPage, page, twoPage, place)) return place;
    return PositionOfSpread(lineEnds, linesPerPage, page, twoPage);
}
