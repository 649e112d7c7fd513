#include "reader/page_size.h"

#include "reader/reader.h"
#include "viewer/dpi_scale.h"

void ResizeClientArea(int width, int height)
{
    theReader.clientWidth = width;
    theReader.clientHeight = height;
    FitPagesToClientArea();
}

void FitPagesToClientArea()
{
    CReader& r = theReader;
    PageSurfaces& s = r.surfaces;
    const PageSize page = PageSizeFor(r.clientWidth, r.clientHeight, s.dpi);
    s.pageWidth = page.width;
    s.pageHeight = page.height;
    r.pageSizeChanged = true;
    InvalidateRect(r.window, nullptr, FALSE);
}
