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

// Breaks a text into display lines, one rule a step. The open line is the display line being
// filled; the source line is the text since the last line end.
class LineBreaker {
public:
    // The cursor is copied, so that the compiler need not read it again after every store into
    // the lines.
    LineBreaker(const TextCursor& cursor, LayoutWidths& widthOf, int wrapLimit, DisplayLines& lines,
                std::vector<int>& lineEnds)
        : cursor_(cursor), widthOf_(widthOf), wrapLimit_(wrapLimit), lines_(lines), lineEnds_(lineEnds)
    {
    }

    // The lines start empty. Throws std::bad_alloc when they outgrow their room and no more can
    // be had.
    void BreakAll()
    {
        const size_t size = cursor_.text.size();
        // A run stops only at a unit it cannot take, so the rules take that unit at once.
        for (size_t p = JoinMeasuredRun(0); p < size; p = JoinMeasuredRun(p)) {
            if (const size_t lineEnd = cursor_.LineEndAt(p); lineEnd != 0) {
                EndSourceLine(p, lineEnd);
                p += lineEnd;
            } else {
                TakeUnitByTheRules(p);
                ++p;
            }
        }
        if (lines_.OpenLineSize() != 0) CloseLine(size);
    }

private:
    static constexpr int kTabSpaces = 4;

    // A run of ordinary, already measured code units that stays inside the width joins the open
    // line as the piece of the text it is; the unit that ends it goes through the rules. Gives
    // the end of the run, p when there is none. This is the hot loop of the layout, so the scan
    // keeps to a pointer and locals, which stay in registers.
    size_t JoinMeasuredRun(size_t p)
    {
        const wchar_t* units = cursor_.text.data();
        const wchar_t* const textEnd = units + cursor_.text.size();
        const uint16_t* runCosts = widthOf_.RunCosts();
        const int wrapLimit = wrapLimit_;
        const wchar_t* unit = units + p;
        int runWidth = lineWidth_;
        for (; unit != textEnd; ++unit) {
            const int width = runCosts[Unit(*unit)];
            if (runWidth + width >= wrapLimit) break;
            runWidth += width;
        }
        const size_t runEnd = static_cast<size_t>(unit - units);
        if (runEnd == p) return p;
        // Only a source line's leading run can still be all blanks; tabs never join a run.
        bool runBlank = prefixBlank_;
        for (size_t q = p; runBlank && q < runEnd; ++q) runBlank = units[q] == kSpace;
        lines_.AppendFromText(p, runEnd - p);
        lineWidth_ = runWidth;
        prefixLength_ += runEnd - p;
        prefixBlank_ = runBlank;
        return runEnd;
    }

    // The line end at p, of lineEndLength code units, ends the source line.
    void EndSourceLine(size_t p, size_t lineEndLength)
    {
        prefixLength_ = 0;
        prefixBlank_ = true;
        if (!NextSourceLineJoins()) {
            CloseLine(p);
            if (NeedsEmptyLineBefore(p + lineEndLength)) CloseLine(p);
        }
        wraps_ = 0;
    }
    // After exactly one width break the next source line carries on the same display line.
    bool NextSourceLineJoins() const { return wraps_ == 1; }
    // A paragraph that took several lines is followed by an empty one, unless a blank source line
    // follows anyway.
    bool NeedsEmptyLineBefore(size_t nextSourceLine) const
    {
        return wraps_ >= 2 && !cursor_.OnlyBlanksToLineEnd(nextSourceLine);
    }

    // A code unit the run did not take: a tab, a quote, a unit that ends a run by itself or is not
    // measured yet, or one that goes past the width.
    void TakeUnitByTheRules(size_t p)
    {
        const wchar_t c = cursor_.text[p];
        if (c == kTab) JoinTab();
        else if (!(IsQuote(c) && TakeQuoteAtSourceLineEdge(p, c))) JoinUnit(p, c);
        ++prefixLength_;
        prefixBlank_ = prefixBlank_ && IsBlank(c);
        if (lineWidth_ >= wrapLimit_) BreakAtWidth(p, c);
    }
    void JoinUnit(size_t p, wchar_t c)
    {
        lines_.AppendFromText(p, 1);
        lineWidth_ += widthOf_(c);
    }
    void JoinTab()
    {
        lines_.AppendToOpenLine(kTabSpaces, kSpace);
        lineWidth_ += kTabSpaces * widthOf_(kSpace);
    }

    // Takes a quote that opens or closes its source line; false for any other quote, which joins
    // the open line as an ordinary unit.
    bool TakeQuoteAtSourceLineEdge(size_t p, wchar_t c)
    {
        if (prefixBlank_ && OpenLineIsNotThisSourceLine()) {
            OpenLineWithQuote(p, c);
            return true;
        }
        if (cursor_.OnlyBlanksToLineEnd(p + 1) && !cursor_.NextSourceLineIsBlank(p + 1)) {
            CloseLineWithQuote(p);
            return true;
        }
        return false;
    }
    // The open line holds other than this source line's code units so far: it carries on an
    // earlier source line, or a tab or a width break made it differ.
    bool OpenLineIsNotThisSourceLine() const { return prefixLength_ != lines_.OpenLineSize(); }
    // A quote opening a source line never continues a joined line.
    void OpenLineWithQuote(size_t p, wchar_t c)
    {
        CloseLine(p);
        lines_.AppendFromText(p, 1);
        lineWidth_ = widthOf_(c);
        wraps_ = 0;
    }
    // A quote closing its source line ends the display line; the line break that follows then
    // leaves an empty display line.
    void CloseLineWithQuote(size_t p)
    {
        lines_.AppendFromText(p, 1);
        CloseLine(p);
        wraps_ = 0;
    }

    // The unit at p went past the width: it begins the next line, a tab that did not fit as one
    // space.
    void BreakAtWidth(size_t p, wchar_t c)
    {
        ++wraps_;
        lines_.ShortenOpenLine(c == kTab ? kTabSpaces : 1);
        CloseLine(p);
        if (c == kTab) {
            lines_.AppendToOpenLine(kSpace);
            lineWidth_ = widthOf_(kSpace);
        } else {
            lines_.AppendFromText(p, 1);
            lineWidth_ = widthOf_(c);
        }
    }

    // Closes the open line, which ends at position in the text; the next one starts empty.
    void CloseLine(size_t position)
    {
        lines_.CloseOpenLine();
        lineEnds_.push_back(static_cast<int>(position));
        lineWidth_ = 0;
    }

    const TextCursor cursor_;
    LayoutWidths& widthOf_;
    const int wrapLimit_;
    DisplayLines& lines_;
    std::vector<int>& lineEnds_;
    int lineWidth_ = 0;         // of the open line
    int wraps_ = 0;             // width breaks since the source line began or a quote opened or closed a line
    size_t prefixLength_ = 0;   // code units of the current source line so far
    bool prefixBlank_ = true;   // and whether they are all blanks
};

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
        LineBreaker(cursor, widthOf, wrapLimit, lines, lineEnds).BreakAll();
    } catch (const std::bad_alloc&) {
        lines = DisplayLines();
        lineEnds = std::vector<int>();
        return false;
    }
    return true;
}
