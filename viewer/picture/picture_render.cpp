#include <string>

#include "reader/reader.h"
#include "surface/scale_bilinear.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/picture/picture_fit.h"
#include "viewer/picture/picture_load.h"
#include "viewer/picture/viewer_picture.h"
#include "viewer/spread.h"

namespace {

// Written as it is into each 32-bit pixel, its top byte set too: a pixel value, not a COLORREF.
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;

bool Shows(const CDIB& picture) { return picture.bits && picture.width > 0 && picture.height > 0; }

void AppendName(std::wstring& counter, const PictureEntry& entry) { counter += L"  \"" + entry.name + L"\""; }

void FillWhite(CDIB& page, HWND window, int width, int height)
{
    page.Create(window, width, height, 32);
    page.Clear(kWhitePixel);
}

// Reads and decodes one picture of the list into a surface of its own size.
void LoadPicture(CViewerPicture& viewer, int index, CDIB& picture)
{
    CMem bytes;
    LoadPictureBytes(viewer, index, bytes);
    DecodePicture(bytes, viewer.Entry(index).type, viewer.reader->window, picture);
}

// Two-page mode: picture k fitted into its half, or white where the list has ended.
void RenderSlot(CViewerPicture& viewer, int k, CDIB& page, int clientWidth, int clientHeight, std::wstring& counter)
{
    HWND window = viewer.reader->window;
    if (k >= viewer.PageCount()) {
        FillWhite(page, window, clientWidth / 2, clientHeight);
        return;
    }
    CDIB picture;
    LoadPicture(viewer, k, picture);
    AppendName(counter, viewer.Entry(k));
    if (!Shows(picture)) {
        page.ReleaseSurface();
        return;
    }
    const PictureFit fit = FitIntoHalf(picture.width, picture.height, clientWidth, clientHeight);
    page.Create(window, clientWidth / 2 - fit.slackWidth, clientHeight - fit.slackHeight, 32);
    if (page.bits) ScaleBilinear(picture.Block(), page.Block(), false);
}

// Single-page mode: the left half of picture i into leftPage and its right half into rightPage.
void RenderSplit(CViewerPicture& viewer, int i, int clientWidth, int clientHeight, std::wstring& counter)
{
    CDIB picture;
    LoadPicture(viewer, i, picture);
    AppendName(counter, viewer.Entry(i));
    const int half = picture.width / 2;
    if (!Shows(picture) || half == 0) {
        leftPage.ReleaseSurface();
        rightPage.ReleaseSurface();
        return;
    }
    const PictureFit fit = FitSplitIntoHalves(picture.width, picture.height, clientWidth, clientHeight);
    HWND window = viewer.reader->window;
    const int width = clientWidth / 2 - fit.slackWidth, height = clientHeight - fit.slackHeight;
    leftPage.Create(window, width, height, 32);
    rightPage.Create(window, width, height, 32);
    leftPage.StretchFrom(picture, 0, half, picture.height, leftPage.width, leftPage.height);
    rightPage.StretchFrom(picture, half, half, picture.height, rightPage.width, rightPage.height);
}

}  // namespace

void CViewerPicture::RenderPages(RECT client)
{
    needsRender = 0;
    ForgetPresentedFrame();
    const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    const int i = reader->currentPage;
    std::wstring counter = L" [" + std::to_wstring(i + 1) + L" / " + std::to_wstring(PageCount()) + L"] =>";
    if (reader->twoPage) {
        RenderSlot(*this, i, leftPage, clientWidth, clientHeight, counter);
        RenderSlot(*this, i + 1, rightPage, clientWidth, clientHeight, counter);
    } else if (i < PageCount()) {
        RenderSplit(*this, i, clientWidth, clientHeight, counter);
    } else {
        // Nothing to show: white halves, as two-page mode shows for a list that has ended.
        FillWhite(leftPage, reader->window, clientWidth / 2, clientHeight);
        FillWhite(rightPage, reader->window, clientWidth / 2, clientHeight);
    }
    ShowTitle(counter);
    InvalidateRect(reader->window, nullptr, FALSE);
}

void CViewerPicture::Draw(RECT client, HDC dc)
{
    if (needsRender) RenderPages(client);
    PresentSpread(reader->turnProgress, turnForward, client, dc);
}
