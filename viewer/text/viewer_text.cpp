#include "viewer/text/viewer_text.h"

#include "reader/reader.h"

CViewerText::CViewerText(CReader* owner) : CViewer(owner) { Layout(); }

void CViewerText::Refresh()
{
    needsRender = 1;
    InvalidateRect(reader->window, nullptr, FALSE);
}

// After a font or page-size change the text is laid out anew and the spread holding the reader's
// place is shown again. A document opened since the last paint replaces this viewer next, so the
// old text is not laid out again: that would take the new document's turn.
void CViewerText::Relayout()
{
    if (reader->newDocument) return;
    const int position = GetPosition();
    LayOutLines();
    GoToPosition(position);
}

void CViewerText::OnFontChanged() { Relayout(); }
void CViewerText::OnPageSizeChanged() { Relayout(); }
int CViewerText::IsPictureViewer() { return 0; }
