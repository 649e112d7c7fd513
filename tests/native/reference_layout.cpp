#include "tests/native/reference_layout.h"

namespace {

bool IsLineBreakAt(const std::wstring& text, size_t p)
{
    return p + 1 < text.size() && text[p] == L'\r' && text[p + 1] == L'\n';
}

bool IsBlankUnit(wchar_t c) { return c == L'\t' || c == L' '; }

bool IsQuoteUnit(wchar_t c)
{
    return c == L'\x0022' || c == L'\x0027' || c == L'\x2018' || c == L'\x2019' || c == L'\x201C' || c == L'\x201D';
}

// Looking ahead from p over blanks and over CRs that no LF follows: true when a CR LF pair or
// the end of the text comes first, false when any other code unit does.
bool LineEndsAfterBlanks(const std::wstring& text, size_t p)
{
    for (; p < text.size(); ++p) {
        if (IsLineBreakAt(text, p)) return true;
        if (!IsBlankUnit(text[p]) && text[p] != L'\r') return false;
    }
    return true;
}

bool NextSourceLineBlank(const std::wstring& text, size_t start)
{
    for (size_t p = start; p < text.size(); ++p)
        if (IsLineBreakAt(text, p)) return LineEndsAfterBlanks(text, p + 2);
    return true;
}

}  // namespace

ReferenceLines ReferenceLayOut(const std::wstring& text, int pageWidth, const std::function<int(wchar_t)>& widthOf)
{
    ReferenceLines out;
    const int limit = pageWidth - 40;
    std::wstring line;
    std::wstring prefix;
    int lineWidth = 0;
    int wraps = 0;
    auto close = [&](size_t p) {
        out.lines.push_back(line);
        out.lineEnds.push_back(static_cast<int>(p));
    };

    size_t p = 0;
    while (p < text.size()) {
        const wchar_t c = text[p];
        if (IsLineBreakAt(text, p)) {
            prefix.clear();
            if (wraps != 1) {
                close(p);
                line.clear();
                lineWidth = 0;
                if (wraps >= 2 && !LineEndsAfterBlanks(text, p + 2)) close(p);
            }
            wraps = 0;
            p += 2;
            continue;
        }

        size_t advance = 1;
        bool ordinary = true;
        if (c == L'\t') {
            line += L"    ";
            lineWidth += 4 * widthOf(L' ');
            advance = 4;
            ordinary = false;
        } else if (IsQuoteUnit(c)) {
            bool prefixBlank = true;
            for (wchar_t u : prefix) prefixBlank = prefixBlank && IsBlankUnit(u);
            if (prefix.size() != line.size() && prefixBlank) {
                close(p);
                line = std::wstring(1, c);
                lineWidth = widthOf(c);
                wraps = 0;
                ordinary = false;
            } else if (LineEndsAfterBlanks(text, p + 1) && !NextSourceLineBlank(text, p + 1)) {
                line += c;
                close(p);
                line.clear();
                lineWidth = 0;
                wraps = 0;
                ordinary = false;
            }
        }
        if (ordinary) {
            line += c;
            lineWidth += widthOf(c);
        }

        prefix += c;
        if (lineWidth >= limit) {
            ++wraps;
            line.resize(line.size() - advance);
            close(p);
            const wchar_t first = c == L'\t' ? L' ' : c;
            line = std::wstring(1, first);
            lineWidth = widthOf(first);
        }
        ++p;
    }
    if (!line.empty()) close(text.size());
    return out;
}
