#include <cstring>
#include <memory>
#include <string>

#include "platform/file_identity.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/page_turn.h"
#include "viewer/page_surfaces.h"
#include "viewer/picture/picture_load.h"
#include "viewer/picture/picture_pages.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/spread.h"

namespace {

// Written as it is into each 32-bit pixel, its top byte set too: a pixel value, not a COLORREF.
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;

void AppendName(std::wstring& counter, const PictureEntry& entry) { counter += L"  \"" + entry.name + L"\""; }

void FillWhite(CDIB& page, HWND window, int width, int height)
{
    page.Create(window, width, height, 32);
    page.Clear(kWhitePixel);
}

// Reads and decodes one picture of the list into a surface of its own size. A picture that could
// not be had may have lacked the memory that the read-ahead holds: that is given back first, and
// the picture read and decoded once more.
void LoadPicture(CViewerPicture& viewer, int index, CDIB& picture)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        CMem bytes;
        LoadPictureBytes(viewer, index, bytes);
        DecodePicture(bytes, viewer.Entry(index).type, viewer.host.Window(), picture, viewer.host.Surfaces().backBuffer.dc);
        if (Shows(picture) || attempt > 0 || !viewer.readAhead.GiveBackMemory()) return;
    }
}

// The spread the read-ahead makes after the one at page for this client area and mode; a page of
// -1 after the last spread, or for a window without area.
AheadSpread NextSpread(const CViewerPicture& viewer, int page, bool twoPage, int clientWidth, int clientHeight)
{
    const PageTurn next = TargetOfTurn(page, 1, twoPage, viewer.PageCount());
    if (!next.inside || clientWidth <= 0 || clientHeight <= 0) return {};
    return {next.target, twoPage, clientWidth, clientHeight};
}

// The page made ahead for picture k of the spread, or null when the turn has to make it.
const CDIB* MadePage(const std::unique_ptr<AheadPages>& made, int k)
{
    return made && made->made[k] ? &made->pages[k] : nullptr;
}

// A page surface made ahead becomes the page: the same size, the same pixels.
void CopyPage(const CDIB& made, HWND window, CDIB& page)
{
    if (!made.bits) {
        page.ReleaseSurface();
        return;
    }
    if (page.Create(window, made.width, made.height, 32))
        std::memcpy(page.bits, made.bits, static_cast<size_t>(made.stride) * static_cast<size_t>(made.height));
}

// Two-page mode: picture k fitted into its half, or white where the list has ended; made is its
// page read ahead, or null.
void RenderSlot(CViewerPicture& viewer, int k, CDIB& page, int clientWidth, int clientHeight, std::wstring& counter,
                const CDIB* made)
{
    HWND window = viewer.host.Window();
    if (k >= viewer.PageCount()) {
        FillWhite(page, window, clientWidth / 2, clientHeight);
        return;
    }
    AppendName(counter, viewer.Entry(k));
    if (made) {
        CopyPage(*made, window, page);
        return;
    }
    CDIB picture;
    LoadPicture(viewer, k, picture);
    if (!ScaleIntoHalf(picture, window, clientWidth, clientHeight, page) && viewer.readAhead.GiveBackMemory())
        ScaleIntoHalf(picture, window, clientWidth, clientHeight, page);
}

// Single-page mode: the left half of picture i into leftPage and its right half into rightPage.
void RenderSplit(CViewerPicture& viewer, int i, int clientWidth, int clientHeight, std::wstring& counter,
                 const AheadPages* made)
{
    AppendName(counter, viewer.Entry(i));
    HWND window = viewer.host.Window();
    PageSurfaces& s = viewer.host.Surfaces();
    if (made) {
        CopyPage(made->pages[0], window, s.leftPage);
        CopyPage(made->pages[1], window, s.rightPage);
        return;
    }
    CDIB picture;
    LoadPicture(viewer, i, picture);
    if (!SplitIntoHalves(picture, window, clientWidth, clientHeight, s.leftPage, s.rightPage) && viewer.readAhead.GiveBackMemory())
        SplitIntoHalves(picture, window, clientWidth, clientHeight, s.leftPage, s.rightPage);
}

}  // namespace

void CViewerPicture::RenderPages(RECT client)
{
    needsRender = false;
    ForgetPresentedFrame();
    PageSurfaces& s = host.Surfaces();
    const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    const int i = host.CurrentPage();
    const bool twoPage = host.TwoPage();
    // The spread read ahead is taken when it is this one; the next one stays when it is already
    // held or being made; anything else is dropped.
    const std::unique_ptr<AheadPages> made =
        readAhead.Take({i, twoPage, clientWidth, clientHeight}, NextSpread(*this, i, twoPage, clientWidth, clientHeight));
    std::wstring counter = L" [" + std::to_wstring(i + 1) + L" / " + std::to_wstring(PageCount()) + L"] =>";
    if (twoPage) {
        RenderSlot(*this, i, s.leftPage, clientWidth, clientHeight, counter, MadePage(made, 0));
        RenderSlot(*this, i + 1, s.rightPage, clientWidth, clientHeight, counter, MadePage(made, 1));
    } else if (i < PageCount()) {
        RenderSplit(*this, i, clientWidth, clientHeight, counter, made && made->made[0] ? made.get() : nullptr);
    } else {
        // Nothing to show: white halves, as two-page mode shows for a list that has ended.
        FillWhite(s.leftPage, host.Window(), clientWidth / 2, clientHeight);
        FillWhite(s.rightPage, host.Window(), clientWidth / 2, clientHeight);
    }
    ShowTitle(counter);
    host.InvalidateWindow();
}

void CViewerPicture::ReadAhead(RECT client)
{
    const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    const bool twoPage = host.TwoPage();
    const AheadSpread next = NextSpread(*this, host.CurrentPage(), twoPage, clientWidth, clientHeight);
    if (next.page < 0) {
        readAhead.Drop();
        return;
    }
    // A spread already held or being made, kept by the render of the same spread, is not made again.
    if (readAhead.Makes(next)) return;
    auto work = std::make_unique<AheadWork>();
    work->spread = next;
    work->count = twoPage && next.page + 1 < PageCount() ? 2 : 1;
    work->fromArchive = fromArchive;
    for (int k = 0; k < work->count; ++k) {
        const PictureEntry& entry = Entry(next.page + k);
        work->types[k] = entry.type;
        work->places[k] = entry.place;
        work->sizes[k] = entry.size;
        // The file as it is before the worker reads it; the take asks again, and a file changed
        // in between is decoded at the turn. The worker reads it, so no frame waits for the read.
        work->files[k] = fromArchive ? shown.path : folder + entry.name;
        work->identities[k] = IdentityOfFile(work->files[k].c_str());
    }
    readAhead.Start(std::move(work));
}

void CViewerPicture::Draw(RECT client, HDC dc)
{
    const bool rendering = needsRender;
    if (rendering) RenderPages(client);
    PresentSpread(host.Surfaces(), host.TurnProgress(), turnForward, client, dc);
    // After the new spread is on screen, so that handing the next one over delays no frame of it.
    if (rendering) ReadAhead(client);
}
