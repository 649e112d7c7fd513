#include "viewer/text/text_search.h"

#include "viewer/text/text_paging.h"

namespace {

constexpr wchar_t kTab = 9, kLf = 10, kCr = 13;

bool LineBreakAt(std::wstring_view text, size_t at) { return at + 1 < text.size() && text[at] == kCr && text[at + 1] == kLf; }

// Where the text of a display line begins, found from where the line before was closed: behind a
// CR LF, at the unit that did not fit (a tab that did not fit shows as a space), or behind the
// quote that closed the line before.
size_t StartOfLine(std::wstring_view text, const DisplayLines& lines, const std::vector<int>& lineEnds, size_t line,
                   bool* afterWidthBreak)
{
    *afterWidthBreak = false;
    if (line == 0) return 0;
    const size_t end = static_cast<size_t>(lineEnds[line - 1]);
    if (end >= text.size()) return text.size();
    if (LineBreakAt(text, end)) return end + 2;
    const std::wstring_view shown = lines[line];
    if (!shown.empty() && (shown[0] == text[end] || (text[end] == kTab && shown[0] == L' '))) {
        *afterWidthBreak = true;
        return end;
    }
    return end + 1;
}

// The text position of the unit shown at offset in the line, walking the text from the line's
// start: a tab shows as four spaces, and the line breaks a joined line spans show as nothing.
size_t TextPositionOfOffset(std::wstring_view text, std::wstring_view shown, size_t start, bool afterWidthBreak,
                            size_t offset)
{
    size_t at = start, column = 0;
    while (column < offset && at < text.size()) {
        const wchar_t unit = text[at];
        if (LineBreakAt(text, at)) {
            at += 2;
        } else if ((unit == kLf || unit == kCr) && (column >= shown.size() || shown[column] != unit)) {
            ++at;
        } else if (unit == kTab) {
            const size_t width = at == start && afterWidthBreak ? 1 : 4;
            if (column + width > offset) break;
            column += width;
            ++at;
        } else {
            ++column;
            ++at;
        }
    }
    return at;
}

}  // namespace

LineMatch FirstMatch(const DisplayLines& lines, int linesPerPage, int firstPage, std::wstring_view text)
{
    const long long first = static_cast<long long>(linesPerPage) * firstPage;
    if (first < 0) return {-1, 0};
    for (size_t i = static_cast<size_t>(first); i < lines.size(); ++i) {
        const size_t at = lines[i].find(text);
        if (at != std::wstring_view::npos) return {static_cast<int>(i), at};
    }
    return {-1, 0};
}

int PageOfFirstMatch(const DisplayLines& lines, int linesPerPage, int firstPage, std::wstring_view text)
{
    const LineMatch match = FirstMatch(lines, linesPerPage, firstPage, text);
    return match.line < 0 ? -1 : match.line / linesPerPage;
}

int PositionOfMatch(std::wstring_view text, const DisplayLines& lines, const std::vector<int>& lineEnds,
                    LineMatch match)
{
    const size_t line = static_cast<size_t>(match.line);
    bool afterWidthBreak = false;
    const size_t start = StartOfLine(text, lines, lineEnds, line, &afterWidthBreak);
    const size_t unit = TextPositionOfOffset(text, lines[line], start, afterWidthBreak, match.offset);
    // A position ending where the line after a width break begins stands for the line before, so
    // the position behind the unit is tried first.
    for (const size_t candidate : {unit + 1, unit}) {
        if (candidate > text.size() || candidate > 0x7FFFFFFF) continue;
        if (LineHolding(lineEnds, static_cast<int>(candidate)) == match.line) return static_cast<int>(candidate);
    }
    return PositionOfLine(lineEnds, line);
}
