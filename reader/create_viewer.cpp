#include "reader/paint.h"
#include "reader/reader.h"
#include "viewer/text/viewer_text.h"

void CreateViewer()
{
    CReader& r = theReader;
    if (!r.newDocument) return;
    delete r.viewer;
    r.viewer = nullptr;
    // Pictures get their viewer with the archive reader; until then every document is text.
    r.viewer = new CViewerText(&r);
    r.newDocument = 0;
}
