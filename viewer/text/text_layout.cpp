#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "reader/reader.h"
#include "viewer/text/layout_storage.h"
#include "viewer/text/viewer_text.h"

namespace {

constexpr wchar_t kTab = 9;
constexpr wchar_t kSpace = 32;
constexpr wchar_t kCR = 13;
constexpr wchar_t kLF = 10;

bool IsBlank(wchar_t c) { return c == kTab || c == kSpace; }

bool IsQuote(wchar_t c)
{
    return c == 0x0022 || c == 0x0027 || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D;
}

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

// Widths come from the reader's cache; an entry of 0xFF is measured now. A width of 255 or more
// cannot be told apart from "not measured" in one byte, so the cache keeps it at 0xFF and this
// layout remembers it on the side (the font does not change during a layout).
// Alongside, the run costs give the width of every code unit the fast run may take, and kStop for
// the others (those that need the rules, or are not measured yet), which ends any run.
class WidthCache {
public:
    static constexpr int kStop = 0xFFFF;  // more than any page width

    WidthCache(CReader& r, HDC dc) : widths_(r.charWidths), dc_(dc), runCosts_(65536)
    {
        const unsigned char* needsRules = NeedsRulesTable().data();
        for (size_t c = 0; c < runCosts_.size(); ++c)
            runCosts_[c] = needsRules[c] || widths_[c] == 0xFF ? kStop : widths_[c];
    }
    int operator()(wchar_t c)
    {
        const unsigned char stored = widths_[c];
        if (stored != 0xFF) return stored;
        if (!wide_.empty() && wide_[c] >= 0) return wide_[c];
        SIZE size{};
        GetTextExtentPoint32W(dc_, &c, 1, &size);
        if (size.cx >= 0 && size.cx < 0xFF) {
            widths_[c] = static_cast<unsigned char>(size.cx);
            if (!NeedsRulesTable()[c]) runCosts_[c] = static_cast<uint16_t>(size.cx);
        } else if (size.cx >= 0xFF) {
            if (wide_.empty()) wide_.assign(65536, -1);
            wide_[c] = static_cast<int>(size.cx);
        }
        return size.cx;
    }
    const uint16_t* RunCosts() const { return runCosts_.data(); }

private:
    std::vector<unsigned char>& widths_;
    HDC dc_;
    std::vector<uint16_t> runCosts_;
    std::vector<int> wide_;  // widths of 255 or more measured by this layout, -1 for the others
};

// The text seen with one code unit of look-ahead; the unit past the end reads as 0.
struct TextCursor {
    const std::wstring& text;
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

// The room that opening a book took for laying out the reader's text, until a layout takes it.
LayoutStorage setAside;
bool haveSetAside = false;

}  // namespace

bool ReserveLayoutStorage(const std::wstring& text, LayoutStorage& storage)
{
    size_t lineBreaks = 0;
    size_t tabs = 0;
    for (size_t p = 0; p < text.size(); ++p) {
        if (text[p] == kTab) ++tabs;
        else if (text[p] == kCR && p + 1 < text.size() && text[p + 1] == kLF) ++lineBreaks, ++p;
    }
    const size_t sourceLines = lineBreaks + 1;
    const size_t usualLines = sourceLines + sourceLines / 2;
    try {
        // A tab stands as four spaces and every other code unit as at most itself, so the lines
        // never hold more; the layout then never asks for more room for the characters.
        storage.lines.reserve(text.size() + 3 * tabs, usualLines);
        storage.lineEnds.reserve(usualLines);
    } catch (const std::bad_alloc&) {
        storage = LayoutStorage();
        return false;
    }
    return true;
}

void SetAsideForNextLayout(LayoutStorage& storage)
{
    setAside = std::move(storage);
    storage = LayoutStorage();
    haveSetAside = true;
}

bool CViewerText::NextSourceLineIsBlank(int start) const
{
    const std::wstring& text = reader->text;
    const size_t lineBreak = text.find(L"\r\n", static_cast<size_t>(start));
    if (lineBreak == std::wstring::npos) return true;
    return TextCursor{text}.OnlyBlanksToLineEnd(lineBreak + 2);
}

namespace {

// Breaks the text into the viewer's lines, which start empty; throws std::bad_alloc when the
// lines outgrow their room and no more can be had.
void BreakIntoLines(CViewerText& viewer, const std::wstring& text, WidthCache& widthOf, int wrapLimit)
{
    DisplayLines& lines = viewer.lines;
    std::vector<int>& lineEnds = viewer.lineEnds;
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
            const int width = runCosts[u];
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
            } else if (cursor.OnlyBlanksToLineEnd(p + 1) && !viewer.NextSourceLineIsBlank(static_cast<int>(p + 1))) {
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

void CViewerText::Layout()
{
    CReader& r = *reader;
    if (!r.newDocument) return;
    needsRender = 1;
    r.newDocument = 0;
    r.currentPage = 0;
    if (haveSetAside) {
        lines = std::move(setAside.lines);
        lineEnds = std::move(setAside.lineEnds);
        haveSetAside = false;
    }
    lines.clear();
    lineEnds.clear();

    SelectObject(pageCanvas.dc, r.textFont);
    SetTextColor(pageCanvas.dc, r.textColour);
    try {
        WidthCache widthOf(r, pageCanvas.dc);
        BreakIntoLines(*this, r.text, widthOf, pageWidth - 40);
    } catch (const std::bad_alloc&) {
        // A book whose lines cannot all be held shows no lines rather than some of them.
        lines = DisplayLines();
        lineEnds = std::vector<int>();
    }
    linesPerPage = LinesPerPageFor(pageHeight, lineHeight);
    TurnPage(0);
}
