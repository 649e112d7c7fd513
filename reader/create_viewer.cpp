#include "reader/create_viewer.h"

#include <memory>
#include <utility>

#include "reader/reader.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

namespace {

std::unique_ptr<CViewer> BuildViewerFor(CReader& r, OpenedDocument document)
{
    if (document.kind == DocumentClass::Pictures) return std::make_unique<CViewerPicture>(r.host, document);
    return std::make_unique<CViewerText>(r.host, std::move(document));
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
        // The old viewer is gone before it is deleted, so that nothing its end sets off finds it.
        r.viewer.reset();
        std::unique_ptr<CViewer> built = BuildViewerFor(r, std::move(document));
        // A document opened during the building is newer: it waits, or a paint inside the box
        // has shown it already.
        if (r.pending || r.viewer) continue;
        r.viewer = std::move(built);
    }
}
