#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "viewer/text/display_lines.h"
#include "viewer/text/document_text.h"

// Measures one code unit alone in the text font, in pixels. The layout asks only for the units
// its width cache lacks.
class UnitMeasure {
public:
    virtual int Measure(wchar_t unit) = 0;

protected:
    ~UnitMeasure() = default;
};

// Where the layout takes its widths from: a cache of 65536 bytes indexed by the UTF-16 code unit,
// 0xFF for a unit not measured yet, and the measure for such units. A width from 0 to 254 that
// the layout measures is stored in the cache; a wider one only serves the layout that measured it.
struct WidthSource {
    std::vector<unsigned char>& cache;
    UnitMeasure& measure;
};

// Breaks text (UTF-16 code units) into display lines no wider than wrapLimit pixels, replacing
// lines and lineEnds and using the room they hold first. The lines share text and are views into
// it wherever a line is a piece of it as it stands. A source line ends at each CR LF pair;
// in a text without one, at each LF; in a text with neither, at each CR. Gives false, with both empty and their
// room released, when memory runs out: a book shows all its lines or none.
bool LayOutText(const DocumentText& text, int wrapLimit, WidthSource widths, DisplayLines& lines,
                std::vector<int>& lineEnds);

// True when the source line after the first line end at or after start (a CR LF pair, or the lone
// LF or CR that ends the text's source lines) holds only blanks and CRs that end no line, or when
// no line end follows.
bool NextSourceLineIsBlank(std::wstring_view text, size_t start);
