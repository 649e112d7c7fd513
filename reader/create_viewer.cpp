#include "reader/create_viewer.h"

#include <utility>

#include "reader/reader.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

namespace {

CViewer* BuildViewerFor(CReader& r, OpenedDocument document)
{
    if (document.kind == DocumentClass::Pictures) return new CViewerPicture(r.host, document);
    return new CViewerText(r.host, std::move(document));
}

}  // namespace

// Building a viewer may show a message box ("zip open fail") whose message loop lets the user
// open another document, and a paint inside it builds that one. The viewer of the document opened
// last is the one kept; one built for an older document is thrown away.
void CreateViewer()
{
    CReader& r = theReader;
    while (r.pending) {
        OpenedDocument document = std::move(*r.pending);
        r.pending.reset();
        CViewer* old = r.viewer;
        r.viewer = nullptr;
        delete old;
        CViewer* built = BuildViewerFor(r, std::move(document));
        // A document opened during the building is newer: it waits, or a paint inside the box
        // has shown it already.
        if (r.pending || r.viewer) {
            delete built;
            continue;
        }
        r.viewer = built;
    }
}
