#include "reader/paint.h"

#include "reader/create_viewer.h"
#include "reader/reader.h"
#include "surface/scale_bilinear.h"
#include "viewer/viewer.h"

namespace {

void RebuildPageSurfaces(CReader& r)
{
    PageSurfaces& s = r.surfaces;
    r.pageSizeChanged = false;
    s.skinPage.Create(r.window, s.pageWidth, s.pageHeight, 32);
    s.pageCanvas.Create(r.window, s.pageWidth, s.pageHeight, 32);
    if (r.skin.bits && s.skinPage.bits) ScaleBilinear(r.skin.Block(), s.skinPage.Block(), true);
    if (r.viewer) {
        r.viewer->OnPageSizeChanged();
        r.viewer->Refresh();
    }
}

}  // namespace

void Paint(HDC dc)
{
    CReader& r = theReader;
    if (r.pageSizeChanged) RebuildPageSurfaces(r);
    CreateViewer();

    RECT client{};
    GetClientRect(r.window, &client);
    CDIB& backBuffer = r.surfaces.backBuffer;
    const uint8_t* heldBits = backBuffer.bits;
    backBuffer.Create(r.window, client.right, client.bottom, 32);
    if (backBuffer.bits != heldBits) r.turn.ForgetPresentedFrame();
    // The viewer's present makes every pixel of the back buffer that differs from the frame it
    // holds, black included; without a viewer it is only cleared.
    if (r.viewer) {
        r.viewer->Draw(client, dc);
        return;
    }
    // No viewer before the start-up makes the first one: the buffer is cleared, so the first
    // viewer's present makes the whole frame.
    if (backBuffer.bits) backBuffer.Clear(0);
    r.turn.ForgetPresentedFrame();
}
