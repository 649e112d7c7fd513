#include "viewer/text/viewer_text.h"

#include <utility>

CViewerText::CViewerText(ViewerHost& viewerHost, OpenedDocument document)
    : CViewer(viewerHost, document), bookText(std::move(document.text))
{
    // The viewer of no document lays nothing out until the page size or the font changes.
    if (document.kind == DocumentClass::None) return;
    // The first layout fills the room the open took for it.
    TakeRoom(document.room, lines, lineEnds);
    LayOutLines();
}

// After a font or page-size change the text is laid out anew and the spread holding the reader's
// place is shown again. A document opened since the last paint replaces this viewer next, so the
// old text is not laid out again: that would take the new document's turn.
void CViewerText::Relayout()
{
    if (host.NewerDocumentWaiting()) return;
    const int position = GetPosition();
    LayOutLines();
    GoToPosition(position);
}

void CViewerText::OnFontChanged() { Relayout(); }
void CViewerText::OnPageSizeChanged() { Relayout(); }
