#include <windows.h>

#include "platform/owners.h"
#include "viewer/page_surfaces.h"
#include "viewer/text/layout_core.h"
#include "viewer/text/layout_storage.h"
#include "viewer/text/text_page_geometry.h"
#include "viewer/text/text_paging.h"
#include "viewer/text/viewer_text.h"

namespace {

// Measures a code unit alone on the page canvas with the text font selected: the one width the
// layout cannot know by itself. A unit that cannot be measured takes no room.
class CanvasMeasure final : public UnitMeasure {
public:
    explicit CanvasMeasure(HDC dc) : dc_(dc) {}
    int Measure(wchar_t unit) override
    {
        SIZE size{};
        if (!GetTextExtentPoint32W(dc_, &unit, 1, &size)) return 0;
        return static_cast<int>(size.cx);
    }

private:
    HDC dc_;
};

}  // namespace

bool CViewerText::NextSourceLineIsBlank(int start) const
{
    return ::NextSourceLineIsBlank(bookText, static_cast<size_t>(start));
}

void CViewerText::LayOutLines()
{
    PageSurfaces& s = host.Surfaces();
    const TextLook look = host.Look();
    const TextPageGeometry geometry = TextPageGeometryAt(s.dpi);
    host.Turn().needsRender = true;
    host.SetCurrentPage(0);

    {
        // The font goes out of the canvas again, so that a font change can delete it.
        const SelectionGuard font(s.pageCanvas.dc, look.textFont);
        SetTextColor(s.pageCanvas.dc, look.textColour);
        CanvasMeasure measure(s.pageCanvas.dc);
        // A book whose lines cannot all be held shows no lines rather than some of them.
        LayOutText(bookText, geometry.WrapLimit(s.pageWidth), WidthSource{*look.widths, measure}, lines, lineEnds);
    }
    linesPerPage = LinesPerPageFor(s.pageHeight, s.lineHeight, geometry.HeightReserved());
    textLength = bookText.size();
    TurnPage(0);
}
