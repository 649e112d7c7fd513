#include "viewer/text/viewer_text.h"

#include "reader/reader.h"

CViewerText::CViewerText(CReader* owner) : CViewer(owner) { Layout(); }

void CViewerText::Refresh()
{
    needsRender = 1;
    InvalidateRect(reader->window, nullptr, FALSE);
}

// After a font or page-size change the text is laid out anew and the page holding the old
// page's position is shown again.
void CViewerText::Relayout()
{
    reader->newDocument = 1;
    const int position = GetPosition();
    Layout();
    GoToPosition(position);
}

void CViewerText::OnFontChanged() { Relayout(); }
void CViewerText::OnPageSizeChanged() { Relayout(); }
int CViewerText::IsPictureViewer() { return 0; }
