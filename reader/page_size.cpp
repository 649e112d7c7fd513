#include "reader/page_size.h"

#include "reader/reader.h"
#include "reader/text_font.h"
#include "viewer/dpi_scale.h"

namespace {

void FitPagesToClientArea(CReader& r)
{
    PageSurfaces& s = r.surfaces;
    const PageSize page = PageSizeFor(r.clientWidth, r.clientHeight, s.dpi);
    s.pageWidth = page.width;
    s.pageHeight = page.height;
    r.pageSizeChanged = true;
    InvalidateRect(r.window, nullptr, FALSE);
}

}  // namespace

void ResizeClientArea(int width, int height)
{
    CReader& r = theReader;
    r.clientWidth = width;
    r.clientHeight = height;
    FitPagesToClientArea(r);
}

void ChangeDpi(int dpi)
{
    if (dpi <= 0) return;
    CReader& r = theReader;
    r.surfaces.dpi = dpi;
    if (!r.pageNumberFont) return;
    MakeTextFont();
    MakePageNumberFont();
    // The least page size follows the DPI even where the client area does not change.
    FitPagesToClientArea(r);
}
