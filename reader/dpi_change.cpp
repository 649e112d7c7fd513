#include "reader/dpi_change.h"

#include "reader/reader.h"
#include "reader/text_font.h"
#include "viewer/dpi_scale.h"

void ChangeDpi(int dpi)
{
    if (dpi <= 0) return;
    CReader& r = theReader;
    PageSurfaces& s = r.surfaces;
    s.dpi = dpi;
    if (!r.pageNumberFont) return;
    // The least page size follows the DPI even where the client area does not change.
    const PageSize page = PageSizeFor(r.clientWidth, r.clientHeight, dpi);
    s.pageWidth = page.width;
    s.pageHeight = page.height;
    MakeTextFont();
    MakePageNumberFont();
    r.pageSizeChanged = true;
    InvalidateRect(r.window, nullptr, FALSE);
}
