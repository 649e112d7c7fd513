#include <cstring>
#include <memory>
#include <string>

#include "platform/file_identity.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/page_turn.h"
#include "viewer/page_surfaces.h"
#include "viewer/picture/picture_load.h"
#include "viewer/picture/picture_pages.h"
#include "viewer/picture/picture_side_decode.h"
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

// The spread the read-ahead makes delta spreads from the one at page for this client area and
// mode; a page of -1 past either end, or for a window without area.
AheadSpread SpreadFrom(const CViewerPicture& viewer, int page, int delta, bool twoPage, int clientWidth, int clientHeight)
{
    const PageTurn turn = TargetOfTurn(page, delta, twoPage, viewer.PageCount());
    if (!turn.inside || clientWidth <= 0 || clientHeight <= 0) return {};
    return {turn.target, twoPage, clientWidth, clientHeight};
}

AheadSpread NextSpread(const CViewerPicture& viewer, int page, bool twoPage, int clientWidth, int clientHeight)
{
    return SpreadFrom(viewer, page, 1, twoPage, clientWidth, clientHeight);
}

// Where the pictures of the spread are read from, with each file as it is now: noted before any
// of their bytes are read, so that a file changed after this is seen when the pages are taken.
std::unique_ptr<AheadWork> WorkFor(const CViewerPicture& viewer, const AheadSpread& spread)
{
    auto work = std::make_unique<AheadWork>();
    work->spread = spread;
    work->count = spread.twoPage && spread.page + 1 < viewer.PageCount() ? 2 : 1;
    work->fromArchive = viewer.fromArchive;
    for (int k = 0; k < work->count; ++k) {
        const PictureEntry& entry = viewer.Entry(spread.page + k);
        work->types[k] = entry.type;
        work->places[k] = entry.place;
        work->sizes[k] = entry.size;
        work->files[k] = viewer.fromArchive ? viewer.shown.path : viewer.folder + entry.name;
        work->identities[k] = IdentityOfFile(work->files[k].c_str());
    }
    return work;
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

// The pages shown, copied for the turn back onto their spread: a picture made only when its page
// holds it (one that failed shows black, without bitmap, and is decoded again at the turn).
std::unique_ptr<AheadPages> CopyShownPages(const PageSurfaces& s, const AheadWork& shown)
{
    std::unique_ptr<AheadPages> pages(new (std::nothrow) AheadPages);
    if (!pages) return nullptr;
    const CDIB* surfaces[2] = {&s.leftPage, &s.rightPage};
    const bool single = !shown.spread.twoPage;
    for (int k = 0; k < 2; ++k) {
        if (!surfaces[k]->bits) continue;
        CopyPage(*surfaces[k], nullptr, pages->pages[k]);
        if (!pages->pages[k].bits) return nullptr;
    }
    for (int k = 0; k < shown.count; ++k)
        pages->made[k] = single ? pages->pages[0].bits && pages->pages[1].bits : pages->pages[k].bits != nullptr;
    return pages;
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
    host.Turn().PagesRemade();
    PageSurfaces& s = host.Surfaces();
    const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    const int i = host.CurrentPage();
    const bool twoPage = host.TwoPage();
    const AheadSpread here{i, twoPage, clientWidth, clientHeight};
    const AheadSpread next = NextSpread(*this, i, twoPage, clientWidth, clientHeight);
    const AheadSpread previous = SpreadFrom(*this, i, -1, twoPage, clientWidth, clientHeight);
    // The spread shown until now is kept for the turn back onto it, before its pages are replaced.
    std::unique_ptr<AheadPages> turnedFrom;
    if (shownWork && (shownWork->spread == next || shownWork->spread == previous))
        turnedFrom = CopyShownPages(s, *shownWork);
    std::unique_ptr<AheadWork> shownNow = i < PageCount() && clientWidth > 0 && clientHeight > 0 ? WorkFor(*this, here) : nullptr;
    // The spread read ahead is taken when it is this one; those around it stay when they are
    // already held or being made; anything else is dropped.
    const std::unique_ptr<AheadPages> made = readAhead.Take(here, next, previous);
    if (turnedFrom) {
        const bool forward = shownWork->spread == next;
        readAhead.Keep(std::move(shownWork), std::move(turnedFrom), forward);
    }
    shownWork = std::move(shownNow);
    std::wstring counter = L" [" + std::to_wstring(i + 1) + L" / " + std::to_wstring(PageCount()) + L"] =>";
    if (twoPage) {
        // Two pictures to decode at the turn, as after a jump: the second on a thread of its own
        // while this one makes the first.
        SideDecode side;
        const bool both = i + 1 < PageCount() && !MadePage(made, 0) && !MadePage(made, 1);
        // The work of the spread shown names its files already, as they were before this render.
        const bool sideStarted = both && shownWork && s.sideDecode && SideDecode::Worthwhile() &&
                                 side.Start(std::make_unique<AheadWork>(*shownWork), 1);
        RenderSlot(*this, i, s.leftPage, clientWidth, clientHeight, counter, MadePage(made, 0));
        const std::unique_ptr<CDIB> second = sideStarted ? side.Finish() : nullptr;
        if (second) ++s.frameCounts.sidePages;
        if (sideStarted && !s.leftPage.bits) {
            // It may have failed for the memory the other thread held: tried again, as one after
            // the other would have.
            std::wstring again;
            RenderSlot(*this, i, s.leftPage, clientWidth, clientHeight, again, nullptr);
        }
        RenderSlot(*this, i + 1, s.rightPage, clientWidth, clientHeight, counter, second ? second.get() : MadePage(made, 1));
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
    const int page = host.CurrentPage();
    const AheadSpread next = NextSpread(*this, page, twoPage, clientWidth, clientHeight);
    const AheadSpread previous = SpreadFrom(*this, page, -1, twoPage, clientWidth, clientHeight);
    if (next.page < 0 && previous.page < 0) {
        readAhead.Drop();
        return;
    }
    // The spread ahead first, then the one behind; one held or being made already (the spread
    // turned away from, or kept by the render of the same spread) is not made again. The worker
    // reads the files itself, so no frame waits for the read.
    if (next.page >= 0) readAhead.Queue(WorkFor(*this, next), true);
    if (previous.page >= 0) readAhead.Queue(WorkFor(*this, previous), false);
}

void CViewerPicture::Draw(RECT client, HDC dc)
{
    const bool rendering = host.Turn().needsRender;
    if (rendering) RenderPages(client);
    PresentSpread(host.Surfaces(), host.Turn(), client, dc);
    // After the new spread is on screen, so that handing the next one over delays no frame of it.
    if (rendering) ReadAhead(client);
}
