#include "viewer/text/layout_core.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "viewer/text/code_units.h"

namespace {

// The index of a code unit in the 65536-entry tables.
inline uint16_t Unit(wchar_t c) { return static_cast<uint16_t>(c); }

// Tab, carriage return and the quotes need the full rules; every other code unit is laid out by
// the fast run below, a line feed too unless it ends source lines by itself.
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

    LayoutWidths(WidthSource source, bool lineFeedEndsLines)
        : widths_(source.cache), measure_(source.measure), runCosts_(65536), lineFeedStops_(lineFeedEndsLines)
    {
        const unsigned char* needsRules = NeedsRulesTable().data();
        const unsigned char* widths = widths_.data();
        uint16_t* costs = runCosts_.data();
        for (size_t c = 0; c < 65536; ++c) costs[c] = (needsRules[c] | (widths[c] == 0xFF)) ? kStop : widths[c];
        if (lineFeedStops_) costs[kLF] = kStop;
    }
    int operator()(wchar_t c)
    {
        const unsigned char stored = widths_[Unit(c)];
        if (stored != 0xFF) return stored;
        if (!wide_.empty() && wide_[Unit(c)] >= 0) return wide_[Unit(c)];
        const int width = measure_.Measure(c);
        if (width >= 0 && width < 0xFF) {
            widths_[Unit(c)] = static_cast<unsigned char>(width);
            if (!NeedsRulesTable()[Unit(c)] && !(lineFeedStops_ && c == kLF))
                runCosts_[Unit(c)] = static_cast<uint16_t>(width);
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
    bool lineFeedStops_;     // a line feed ends source lines, so it must end every run
};

// What ends a source line in this text: the CR LF pair wherever the text holds one, so that such
// a text keeps the layout (and the bookmarks) it always had, lone CRs and LFs being ordinary
// characters in it; otherwise a lone LF, as files written on Linux have; otherwise a lone CR.
// Gives the unit that ends a source line by itself, or 0 when CR LF pairs do. A text with CR LF
// line ends is decided at its first pair; only a text without one is read to its end.
wchar_t LoneLineEnd(std::wstring_view text)
{
    bool lineFeed = false;
    bool carriageReturn = false;
    const wchar_t* units = text.data();
    const size_t size = text.size();
    // Blocks are first told whether they hold a CR or an LF at all, in a loop without branches
    // that the compiler turns into vector compares; only a block with a CR is read unit by unit.
    constexpr size_t kBlock = 64;
    for (size_t start = 0; start < size; start += kBlock) {
        const size_t end = std::min(size, start + kBlock);
        unsigned found = 0;
        for (size_t p = start; p < end; ++p) found |= (units[p] == kCR) | (units[p] == kLF) << 1;
        if (found & 2) lineFeed = true;
        if (!(found & 1)) continue;
        carriageReturn = true;
        for (size_t p = start; p < end; ++p)
            if (units[p] == kCR && p + 1 < size && units[p + 1] == kLF) return 0;
    }
    return lineFeed ? kLF : carriageReturn ? kCR : 0;
}

// The text seen with one code unit of look-ahead; the unit past the end reads as 0. lone is the
// unit that ends a source line by itself, or 0 when only CR LF pairs end source lines.
struct TextCursor {
    std::wstring_view text;
    wchar_t lone;
    wchar_t At(size_t p) const { return p < text.size() ? text[p] : 0; }
    // The number of code units of the line end at p: 2 for a CR LF pair, 1 for a lone line end,
    // 0 for no line end.
    size_t LineEndAt(size_t p) const
    {
        if (lone != 0) return At(p) == lone ? 1 : 0;
        return At(p) == kCR && At(p + 1) == kLF ? 2 : 0;
    }
    // From p, skips blanks and the CRs that end no line; true when a line end or the end of the
    // text comes first.
    bool OnlyBlanksToLineEnd(size_t p) const
    {
        while (p < text.size()) {
            if (LineEndAt(p) != 0) return true;
            if (!IsBlank(text[p]) && text[p] != kCR) return false;
            ++p;
        }
        return true;
    }
    // True when the source line behind the first line end at or after start holds only blanks
    // and CRs that end no line, or when no line end follows.
    bool NextSourceLineIsBlank(size_t start) const
    {
        const size_t lineEnd = lone != 0 ? text.find(lone, start) : text.find(L"\r\n", start);
        if (lineEnd == std::wstring_view::npos) return true;
        return OnlyBlanksToLineEnd(lineEnd + LineEndAt(lineEnd));
    }
};

// Breaks the text into lines, which start empty; throws std::bad_alloc when the lines outgrow
// their room and no more can be had.
void BreakIntoLines(const TextCursor& cursor, LayoutWidths& widthOf, int wrapLimit, DisplayLines& lines,
                    std::vector<int>& lineEnds)
{
    const std::wstring_view text = cursor.text;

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
        // A run of ordinary, already measured code units that stays inside the width joins the
        // open line as the piece of the text it is; the unit that ends it goes through the rules.
        const uint16_t* runCosts = widthOf.RunCosts();
        size_t runEnd = p;
        int runWidth = lineWidth;
        while (runEnd < text.size()) {
            const int width = runCosts[Unit(units[runEnd])];
            if (runWidth + width >= wrapLimit) break;
            runWidth += width;
            ++runEnd;
        }
        // Only a source line's leading run can still be all blanks; tabs never join a run.
        bool runBlank = prefixBlank;
        for (size_t q = p; runBlank && q < runEnd; ++q) runBlank = units[q] == kSpace;
        if (runEnd != p) {
            lines.AppendFromText(p, runEnd - p);
            lineWidth = runWidth;
            prefixLength += runEnd - p;
            prefixBlank = runBlank;
            p = runEnd;
            continue;
        }

        const wchar_t c = text[p];
        if (const size_t lineEnd = cursor.LineEndAt(p); lineEnd != 0) {
            prefixLength = 0;
            prefixBlank = true;
            // After exactly one width break the next source line carries on the same display line.
            if (wraps != 1) {
                close(p);
                lineWidth = 0;
                // A paragraph that took several lines is followed by an empty one, unless a blank
                // source line follows anyway.
                if (wraps >= 2 && !cursor.OnlyBlanksToLineEnd(p + lineEnd)) close(p);
            }
            wraps = 0;
            p += lineEnd;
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
                lines.AppendFromText(p, 1);
                lineWidth = widthOf(c);
                wraps = 0;
                ordinary = false;
            } else if (cursor.OnlyBlanksToLineEnd(p + 1) && !cursor.NextSourceLineIsBlank(p + 1)) {
                // A quote closing its source line ends the display line; the line break that
                // follows then leaves an empty display line.
                lines.AppendFromText(p, 1);
                close(p);
                lineWidth = 0;
                wraps = 0;
                ordinary = false;
            }
        }
        if (ordinary) {
            lines.AppendFromText(p, 1);
            lineWidth += widthOf(c);
        }

        ++prefixLength;
        prefixBlank = prefixBlank && IsBlank(c);
        if (lineWidth >= wrapLimit) {
            ++wraps;
            lines.ShortenOpenLine(static_cast<size_t>(advance));
            close(p);
            // A tab that did not fit begins the next line as one space.
            if (c == kTab) lines.AppendToOpenLine(kSpace);
            else lines.AppendFromText(p, 1);
            lineWidth = widthOf(c == kTab ? kSpace : c);
        }
        ++p;
    }
    if (lines.OpenLineSize() != 0) close(text.size());
}

}  // namespace

bool NextSourceLineIsBlank(std::wstring_view text, size_t start)
{
    return TextCursor{text, LoneLineEnd(text)}.NextSourceLineIsBlank(start);
}

bool LayOutText(const DocumentText& text, int wrapLimit, WidthSource widths, DisplayLines& lines,
                std::vector<int>& lineEnds)
{
    lines.StartOver(text);
    lineEnds.clear();
    try {
        // Positions are counted in 31 bits, as the line ends are.
        if (text.size() > 0x7FFFFFFF) throw std::bad_alloc();
        const TextCursor cursor{text, LoneLineEnd(text)};
        LayoutWidths widthOf(widths, cursor.lone == kLF);
        BreakIntoLines(cursor, widthOf, wrapLimit, lines, lineEnds);
    } catch (const std::bad_alloc&) {
        lines = DisplayLines();
        lineEnds = std::vector<int>();
        return false;
    }
    return true;
}
