#include "tests/native/reference_layout.h"

namespace {

// What ends a source line: a CR LF pair in a text that holds one; otherwise a lone LF in a text
// that holds one; otherwise a lone CR.
enum class LineEnd { kPair, kLineFeed, kCarriageReturn };

LineEnd LineEndOf(const std::wstring& text)
{
    if (text.find(L"\r\n") != std::wstring::npos) return LineEnd::kPair;
    if (text.find(L'\n') != std::wstring::npos) return LineEnd::kLineFeed;
    return LineEnd::kCarriageReturn;
}

// The number of code units of the line end that stands at p, 0 when none does.
size_t LineEndAt(const std::wstring& text, LineEnd kind, size_t p)
{
    if (p >= text.size()) return 0;
    switch (kind) {
    case LineEnd::kPair: return p + 1 < text.size() && text[p] == L'\r' && text[p + 1] == L'\n' ? 2 : 0;
    case LineEnd::kLineFeed: return text[p] == L'\n' ? 1 : 0;
    case LineEnd::kCarriageReturn: return text[p] == L'\r' ? 1 : 0;
    }
    return 0;
}

bool IsBlankUnit(wchar_t c) { return c == L'\t' || c == L' '; }

bool IsQuoteUnit(wchar_t c)
{
    return c == L'\x0022' || c == L'\x0027' || c == L'\x2018' || c == L'\x2019' || c == L'\x201C' || c == L'\x201D';
}

// Looking ahead from p over blanks and over CRs that end no line: true when a line end or the
// end of the text comes first, false when any other code unit does.
bool LineEndsAfterBlanks(const std::wstring& text, LineEnd kind, size_t p)
{
    for (; p < text.size(); ++p) {
        if (LineEndAt(text, kind, p) != 0) return true;
        if (!IsBlankUnit(text[p]) && text[p] != L'\r') return false;
    }
    return true;
}

bool NextSourceLineBlank(const std::wstring& text, LineEnd kind, size_t start)
{
    for (size_t p = start; p < text.size(); ++p)
        if (const size_t length = LineEndAt(text, kind, p)) return LineEndsAfterBlanks(text, kind, p + length);
    return true;
}

}  // namespace

ReferenceLines ReferenceLayOut(const std::wstring& text, int pageWidth, const std::function<int(wchar_t)>& widthOf)
{
    ReferenceLines out;
    const LineEnd kind = LineEndOf(text);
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
        if (const size_t length = LineEndAt(text, kind, p)) {
            prefix.clear();
            if (wraps != 1) {
                close(p);
                line.clear();
                lineWidth = 0;
                if (wraps >= 2 && !LineEndsAfterBlanks(text, kind, p + length)) close(p);
            }
            wraps = 0;
            p += length;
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
            } else if (LineEndsAfterBlanks(text, kind, p + 1) && !NextSourceLineBlank(text, kind, p + 1)) {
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
