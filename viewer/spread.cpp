#include "viewer/spread.h"

#include "reader/reader.h"
#include "surface/pixel_convert.h"
#include "viewer/frame_rules.h"

namespace {

FrameCalls frameCalls = FrameCalls::Own;
FrameCounts counts;

void Snapshot(HWND window, const CDIB& page, CDIB& snapshot)
{
    snapshot.Create(window, page.width, page.height, 16);
    if (!page.bits || !snapshot.bits) return;
    if (frameCalls == FrameCalls::Own && page.bitsPerPixel == 32 && PlatformFrameRules().narrowing) {
        GdiFlush();
        for (int y = 0; y < page.height; ++y)
            NarrowRow(reinterpret_cast<const uint32_t*>(page.bits + static_cast<intptr_t>(y) * page.stride),
                      reinterpret_cast<uint16_t*>(snapshot.bits + static_cast<intptr_t>(y) * snapshot.stride), page.width);
        ++counts.ownSnapshots;
        return;
    }
    BitBlt(snapshot.dc, 0, 0, page.width, page.height, page.dc, 0, 0, SRCCOPY);
    ++counts.platformSnapshots;
}

void CopyInto(const CDIB& page, int x, int width)
{
    if (!page.bits || !backBuffer.bits) return;
    const int y = (backBuffer.height - page.height) / 2;
    StretchBlt(backBuffer.dc, x, y, width, page.height, page.dc, 0, 0, page.width, page.height, SRCCOPY);
}

void PlaceLeft(const CDIB& page) { CopyInto(page, backBuffer.width / 2 - page.width, page.width); }
void PlaceRight(const CDIB& page) { CopyInto(page, backBuffer.width / 2, page.width); }

void FoldLeft(const CDIB& page, int width) { CopyInto(page, backBuffer.width / 2 - width, width); }
void FoldRight(const CDIB& page, int width) { CopyInto(page, backBuffer.width / 2, width); }

}  // namespace

void KeepTurnSnapshots(HWND window)
{
    Snapshot(window, leftPage, oldLeftPage);
    Snapshot(window, rightPage, oldRightPage);
}

void UseFrameCalls(FrameCalls calls) { frameCalls = calls; }

FrameCounts CountedFrames() { return counts; }

int FoldedWidth(float turnProgress, int width)
{
    const float share = turnProgress <= 0.5f ? 1.0f - 2.0f * turnProgress : 2.0f * (turnProgress - 0.5f);
    return static_cast<int>(share * static_cast<float>(width));
}

void PresentSpread(float turnProgress, int turnForward, RECT client, HDC dc)
{
    if (turnProgress >= 1.0f) {
        PlaceLeft(leftPage);
        PlaceRight(rightPage);
    } else if (turnForward) {
        PlaceLeft(oldLeftPage);
        PlaceRight(rightPage);
        if (turnProgress <= 0.5f) FoldRight(oldRightPage, FoldedWidth(turnProgress, oldRightPage.width));
        else FoldLeft(leftPage, FoldedWidth(turnProgress, leftPage.width));
    } else {
        PlaceLeft(leftPage);
        PlaceRight(oldRightPage);
        if (turnProgress <= 0.5f) FoldLeft(oldLeftPage, FoldedWidth(turnProgress, oldLeftPage.width));
        else FoldRight(rightPage, FoldedWidth(turnProgress, rightPage.width));
    }
    if (backBuffer.bits)
        StretchBlt(dc, 0, 0, client.right, client.bottom, backBuffer.dc, 0, 0, backBuffer.width, backBuffer.height, SRCCOPY);
}
