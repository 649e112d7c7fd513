#include "viewer/text/text_search.h"

int PageOfFirstMatch(const DisplayLines& lines, int linesPerPage, int firstPage, std::wstring_view text)
{
    const long long first = static_cast<long long>(linesPerPage) * firstPage;
    if (first < 0) return -1;
    for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i)
        if (lines[i].find(text) != std::wstring_view::npos) return static_cast<int>(i / static_cast<size_t>(linesPerPage));
    return -1;
}
