#include "reader/paint.h"
#include "reader/reader.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

void CreateViewer()
{
    CReader& r = theReader;
    if (!r.newDocument) return;
    delete r.viewer;
    r.viewer = nullptr;
    if (r.documentKind == 1) r.viewer = new CViewerPicture(&r);
    else r.viewer = new CViewerText(&r);
    r.newDocument = 0;
}
