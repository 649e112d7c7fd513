#include "reader/dpi_change.h"

#include "reader/page_size.h"
#include "reader/reader.h"
#include "reader/text_font.h"

void ChangeDpi(int dpi)
{
    if (dpi <= 0) return;
    theReader.surfaces.dpi = dpi;
    if (!theReader.pageNumberFont) return;
    MakeTextFont();
    MakePageNumberFont();
    // The least page size follows the DPI even where the client area does not change.
    FitPagesToClientArea();
}
