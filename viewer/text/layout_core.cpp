#include "viewer/text/layout_core.h"

#include <cstdint>
#include <new>

#include "viewer/text/code_units.h"

namespace {

// The index of a code unit in the 65536-entry tables.
inline uint16_t Unit(wchar_t c) { return static_cast<uint16_t>(c); }

// Tab, carriage return and the quotes need the full rules; every other code unit is laid out by
// the fast run below.
const std::vector<unsigned char>& NeedsRulesTable()
{
    static const std::vector<unsigned char> table = [] {
        std::vector<unsigned char> t(65536, 0);
        for (wchar_t c : {kTab, kCR, L'\x22', L'\x27', L'\x2018', L'\x2019', L'\x201C', L'\x201D'}) t[c] = 1;
        return t;
    }();
    return table;
}

// Widths come from the cache; an entry of 0xFF is measured now. A width of 255 or more cannot be
// told apart from "not measured" in one byte, so the cache keeps it at 0xFF and this layout
// remembers it on the side (the font does not change during a layout).
// Alongside, the run costs give the width of every code unit the fast run may take, and kStop for
// the others (those that need the rules, or are not measured yet), which ends any run.
class LayoutWidths {
public:
    static constexpr int kStop = 0xFFFF;  // more than any page width

    explicit LayoutWidths(WidthSource source) : widths_(source.cache), measure_(source.measure), runCosts_(65536)
    {
        const unsigned char* needsRules = NeedsRulesTable().data();
        const unsigned char* widths = widths_.data();
        uint16_t* costs = runCosts_.data();
        for (size_t c = 0; c < 65536; ++c) costs[c] = needsRules[c] | (widths[c] == 0xFF) ? kStop : widths[c];
    }
    int operator()(wchar_t c)
    {
        const unsigned char stored = widths_[Unit(c)];
        if (stored != 0xFF) return stored;
        if (!wide_.empty() && wide_[Unit(c)] >= 0) return wide_[Unit(c)];
        const int width = measure_.Measure(c);
        if (width >= 0 && width < 0xFF) {
            widths_[Unit(c)] = static_cast<unsigned char>(width);
            if (!NeedsRulesTable()[Unit(c)]) runCosts_[Unit(c)] = static_cast<uint16_t>(width);
        } else if (width >= 0xFF) {
            if (wide_.empty()) wide_.assign(65536, -1);
            wide_[Unit(c)] = width;
        }
        return width;
    }
    const uint16_t* RunCosts() const { return runCosts_.data(); }

private:
    std::vector<unsigned char>& widths_;
    UnitMeasure& measure_;
    std::vector<uint16_t> runCosts_;
    std::vector<int> wide_;  // widths of 255 or more measured by this layout, -1 for the others
};

// The text seen with one code unit of look-ahead; the unit past the end reads as 0.
struct TextCursor {
    std::wstring_view text;
    wchar_t At(size_t p) const { return p < text.size() ? text[p] : 0; }
    bool IsLineBreak(size_t p) const { return At(p) == kCR && At(p + 1) == kLF; }
    // From p, skips blanks and lone CRs; true when a CR LF pair or the end of the text comes first.
    bool OnlyBlanksToLineEnd(size_t p) const
    {
        while (p < text.size()) {
            if (IsLineBreak(p)) return true;
            if (!IsBlank(text[p]) && text[p] != kCR) return false;
            ++p;
        }
        return true;
    }
};

// Breaks the text into lines, which start empty; throws std::bad_alloc when the lines outgrow
// their room and no more can be had.
void BreakIntoLines(std::wstring_view text, LayoutWidths& widthOf, int wrapLimit, DisplayLines& lines,
                    std::vector<int>& lineEnds)
{
    // A tab is four spaces on its line, so the lines may hold a little more than the text; room
    // set aside for this text already holds all of them.
    if (lines.capacity() < text.size()) lines.reserve(text.size() + text.size() / 8);

    const TextCursor cursor{text};
    int lineWidth = 0;
    int wraps = 0;
    size_t prefixLength = 0;     // code units of the current source line so far
    bool prefixBlank = true;     // and whether they are all blanks
    auto close = [&](size_t position) {
        lines.CloseOpenLine();
        lineEnds.push_back(static_cast<int>(position));
    };

    const wchar_t* units = text.data();
    for (size_t p = 0; p < text.size();) {
        // A run of ordinary, already measured code units that stays inside the width is copied
        // into the open line as it is measured; the unit that ends it goes through the rules.
        const uint16_t* runCosts = widthOf.RunCosts();
        wchar_t* out = lines.RoomInOpenLine(text.size() - p);
        size_t runEnd = p;
        int runWidth = lineWidth;
        while (runEnd < text.size()) {
            const wchar_t u = units[runEnd];
            const int width = runCosts[Unit(u)];
            if (runWidth + width >= wrapLimit) break;
            runWidth += width;
            out[runEnd - p] = u;
            ++runEnd;
        }
        // Only a source line's leading run can still be all blanks; tabs never join a run.
        bool runBlank = prefixBlank;
        for (size_t q = p; runBlank && q < runEnd; ++q) runBlank = units[q] == kSpace;
        if (runEnd != p) {
            lines.GrowOpenLine(runEnd - p);
            lineWidth = runWidth;
            prefixLength += runEnd - p;
            prefixBlank = runBlank;
            p = runEnd;
            continue;
        }

        const wchar_t c = text[p];
        if (cursor.IsLineBreak(p)) {
            prefixLength = 0;
            prefixBlank = true;
            // After exactly one width break the next source line carries on the same display line.
            if (wraps != 1) {
                close(p);
                lineWidth = 0;
                // A paragraph that took several lines is followed by an empty one, unless a blank
                // source line follows anyway.
                if (wraps >= 2 && !cursor.OnlyBlanksToLineEnd(p + 2)) close(p);
            }
            wraps = 0;
            p += 2;
            continue;
        }

        int advance = 1;
        bool ordinary = true;
        if (c == kTab) {
            lines.AppendToOpenLine(4, kSpace);
            lineWidth += 4 * widthOf(kSpace);
            advance = 4;
            ordinary = false;
        } else if (IsQuote(c)) {
            if (prefixLength != lines.OpenLineSize() && prefixBlank) {
                // A quote opening a source line never continues a joined line.
                close(p);
                lines.AppendToOpenLine(c);
                lineWidth = widthOf(c);
                wraps = 0;
                ordinary = false;
            } else if (cursor.OnlyBlanksToLineEnd(p + 1) && !NextSourceLineIsBlank(text, p + 1)) {
                // A quote closing its source line ends the display line; the line break that
                // follows then leaves an empty display line.
                lines.AppendToOpenLine(c);
                close(p);
                lineWidth = 0;
                wraps = 0;
                ordinary = false;
            }
        }
        if (ordinary) {
            lines.AppendToOpenLine(c);
            lineWidth += widthOf(c);
        }

        ++prefixLength;
        prefixBlank = prefixBlank && IsBlank(c);
        if (lineWidth >= wrapLimit) {
            ++wraps;
            lines.ShortenOpenLine(static_cast<size_t>(advance));
            close(p);
            const wchar_t carried = c == kTab ? kSpace : c;
            lines.AppendToOpenLine(carried);
            lineWidth = widthOf(carried);
        }
        ++p;
    }
    if (lines.OpenLineSize() != 0) close(text.size());
}

}  // namespace

bool NextSourceLineIsBlank(std::wstring_view text, size_t start)
{
    const size_t lineBreak = text.find(L"\r\n", start);
    if (lineBreak == std::wstring_view::npos) return true;
    return TextCursor{text}.OnlyBlanksToLineEnd(lineBreak + 2);
}

bool LayOutText(std::wstring_view text, int wrapLimit, WidthSource widths, DisplayLines& lines,
                std::vector<int>& lineEnds)
{
    lines.clear();
    lineEnds.clear();
    try {
        LayoutWidths widthOf(widths);
        BreakIntoLines(text, widthOf, wrapLimit, lines, lineEnds);
    } catch (const std::bad_alloc&) {
        lines = DisplayLines();
        lineEnds = std::vector<int>();
        return false;
    }
    return true;
}
