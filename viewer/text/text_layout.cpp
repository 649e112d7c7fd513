#include <windows.h>

#include "reader/reader.h"
#include "platform/owners.h"
#include "viewer/text/layout_core.h"
#include "viewer/text/layout_storage.h"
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
    return ::NextSourceLineIsBlank(reader->text, static_cast<size_t>(start));
}

void CViewerText::Layout()
{
    if (!reader->newDocument) return;
    TakeOpenedDocument();
    reader->newDocument = 0;
    LayOutLines();
}

void CViewerText::LayOutLines()
{
    CReader& r = *reader;
    needsRender = 1;
    r.currentPage = 0;
    TakeRoomSetAside(lines, lineEnds);

    {
        // The font goes out of the canvas again, so that a font change can delete it.
        const SelectionGuard font(pageCanvas.dc, r.textFont);
        SetTextColor(pageCanvas.dc, r.textColour);
        CanvasMeasure measure(pageCanvas.dc);
        // A book whose lines cannot all be held shows no lines rather than some of them.
        LayOutText(r.text, pageWidth - 40, WidthSource{r.charWidths, measure}, lines, lineEnds);
    }
    linesPerPage = LinesPerPageFor(pageHeight, lineHeight);
    textLength = r.text.size();
    TurnPage(0);
}
