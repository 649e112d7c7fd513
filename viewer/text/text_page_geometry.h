#pragma once

// Where a text page puts its lines and its number, in pixels of the page at the window's DPI:
// at 96 DPI the lines start 20 pixels from the left and 10 from the top, wrap 20 pixels before the
// right edge, and the number stands 30 pixels left of the page's centre and 30 above its bottom.
// Each margin is scaled by itself; the room they take is their sum, so that the lines never reach
// the number at any DPI.
struct TextPageGeometry {
    int lineLeft;
    int lineTop;
    int lineRight;          // kept free right of the longest line
    int numberBeforeCentre;
    int numberAboveBottom;

    // The widest a display line may be on a page of this width.
    int WrapLimit(int pageWidth) const { return pageWidth - lineLeft - lineRight; }
    // The height of a page that holds no lines: the top margin and the number's room below.
    int HeightReserved() const { return lineTop + numberAboveBottom; }
    int NumberLeft(int pageWidth) const { return pageWidth / 2 - numberBeforeCentre; }
    int NumberTop(int pageHeight) const { return pageHeight - numberAboveBottom; }
};

TextPageGeometry TextPageGeometryAt(int dpi);
