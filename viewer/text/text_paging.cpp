#include "viewer/text/text_paging.h"

#include <algorithm>

int LinesPerPageFor(int height, int lineStep)
{
    const int lines = lineStep > 0 ? (height - 40) / lineStep : 0;
    return lines > 0 ? lines : 1;
}

int PageCountFor(size_t lineCount, int linesPerPage)
{
    const long long perPage = linesPerPage;
    return static_cast<int>((static_cast<long long>(lineCount) + perPage - 1) / perPage);
}

int PageHolding(const std::vector<int>& lineEnds, int linesPerPage, int position)
{
    // The line ends never decrease, so the first one at or after position is found by halving.
    const auto line = std::lower_bound(lineEnds.begin(), lineEnds.end(), position);
    if (line == lineEnds.end()) return -1;
    return static_cast<int>((line - lineEnds.begin()) / linesPerPage);
}

int ReadingPosition(const std::vector<int>& lineEnds, int linesPerPage, int page, bool twoPage, int place)
{
    if (place >= 0) {
        const int holding = PageHolding(lineEnds, linesPerPage, place);
        if (holding >= 0 && (holding == page || (twoPage && holding == page + 1))) return place;
    }
    const long long first = static_cast<long long>(linesPerPage) * page;
    return first >= 0 && first < static_cast<long long>(lineEnds.size()) ? lineEnds[static_cast<size_t>(first)] : 0;
}
