#include "reader/create_viewer.h"

#include "reader/reader.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

namespace {

CViewer* BuildViewerFor(CReader& r)
{
    if (r.documentKind == 1) return new CViewerPicture(&r);
    return new CViewerText(&r);
}

}  // namespace

// Building a viewer may show a message box ("zip open fail") whose message loop lets the user
// open another document, and a paint inside it builds that one. The viewer of the document opened
// last is the one kept; one built for an older document is thrown away.
void CreateViewer()
{
    CReader& r = theReader;
    while (r.newDocument) {
        const unsigned opened = r.documentsOpened;
        CViewer* old = r.viewer;
        r.viewer = nullptr;
        delete old;
        CViewer* built = BuildViewerFor(r);
        if (r.documentsOpened != opened) {
            delete built;
            continue;
        }
        r.viewer = built;
        r.newDocument = 0;
    }
}
