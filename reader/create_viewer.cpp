#include "reader/create_viewer.h"

#include <memory>
#include <utility>

#include "reader/reader.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/text/viewer_text.h"

namespace {

std::unique_ptr<CViewer> BuildViewerFor(CReader& r, OpenedDocument document)
{
    if (document.kind == DocumentClass::Pictures) return std::make_unique<CViewerPicture>(r.host, std::move(document));
    return std::make_unique<CViewerText>(r.host, std::move(document));
}

}  // namespace

// The document arrives complete, so building its viewer asks nothing and runs no message loop:
// the old viewer shows until the new one takes its place.
void CreateViewer()
{
    CReader& r = theReader;
    if (!r.pending) return;
    OpenedDocument document = std::move(*r.pending);
    r.pending.reset();
    std::unique_ptr<CViewer> built = BuildViewerFor(r, std::move(document));
    // The old viewer ends after the new one is in place, so that nothing its end sets off finds it.
    r.viewer.swap(built);
}
