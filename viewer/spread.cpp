#include "viewer/spread.h"

#include <cstring>
#include <vector>

#include "surface/pixel_convert.h"
#include "viewer/frame_rules.h"
#include "viewer/page_surfaces.h"

namespace {

const CDIB& SurfaceOf(const PageSurfaces& s, int surface)
{
    const CDIB* const surfaces[kFrameSurfaces] = {&s.leftPage, &s.rightPage, &s.oldLeftPage, &s.oldRightPage};
    return *surfaces[surface];
}

FrameLayout CurrentLayout(const PageSurfaces& s, float turnProgress, int turnForward)
{
    SurfaceSize sizes[kFrameSurfaces];
    for (int k = 0; k < kFrameSurfaces; ++k) {
        const CDIB& surface = SurfaceOf(s, k);
        sizes[k] = {surface.bits != nullptr, surface.width, surface.height};
    }
    return LayOutFrame(turnProgress, turnForward, sizes, s.backBuffer.width, s.backBuffer.height);
}

bool BackBufferHoldsPresented(const PageSurfaces& s, const PresentedFrame& presented)
{
    return presented.valid && presented.bits == s.backBuffer.bits && presented.width == s.backBuffer.width &&
           presented.height == s.backBuffer.height;
}

// The calls the frames were first made with, which stay the fallback.

void CopyInto(const PageSurfaces& s, const CDIB& page, int x, int width)
{
    if (!page.bits || !s.backBuffer.bits) return;
    const int y = (s.backBuffer.height - page.height) / 2;
    StretchBlt(s.backBuffer.dc, x, y, width, page.height, page.dc, 0, 0, page.width, page.height, SRCCOPY);
}

void PlaceLeft(const PageSurfaces& s, const CDIB& page) { CopyInto(s, page, s.backBuffer.width / 2 - page.width, page.width); }
void PlaceRight(const PageSurfaces& s, const CDIB& page) { CopyInto(s, page, s.backBuffer.width / 2, page.width); }
void FoldLeft(const PageSurfaces& s, const CDIB& page, int width) { CopyInto(s, page, s.backBuffer.width / 2 - width, width); }
void FoldRight(const PageSurfaces& s, const CDIB& page, int width) { CopyInto(s, page, s.backBuffer.width / 2, width); }

void ComposeWithPlatformCalls(PageSurfaces& s, float turnProgress, int turnForward)
{
    s.backBuffer.Clear(0);
    if (turnProgress >= 1.0f) {
        PlaceLeft(s, s.leftPage);
        PlaceRight(s, s.rightPage);
    } else if (turnForward) {
        PlaceLeft(s, s.oldLeftPage);
        PlaceRight(s, s.rightPage);
        if (turnProgress <= 0.5f) FoldRight(s, s.oldRightPage, FoldedWidth(turnProgress, s.oldRightPage.width));
        else FoldLeft(s, s.leftPage, FoldedWidth(turnProgress, s.leftPage.width));
    } else {
        PlaceLeft(s, s.leftPage);
        PlaceRight(s, s.oldRightPage);
        if (turnProgress <= 0.5f) FoldLeft(s, s.oldLeftPage, FoldedWidth(turnProgress, s.oldLeftPage.width));
        else FoldRight(s, s.rightPage, FoldedWidth(turnProgress, s.rightPage.width));
    }
}

// The program's own copies.

// The squeeze each layer needs, when all of the frame can be made by own copies exactly as the
// platform makes it: every layer inside the back buffer, of a depth and a size whose copy or
// squeeze the platform was found to make the known way.
bool OwnCopiesCanMake(const PageSurfaces& s, const FrameLayout& layout, const ColumnRuns* (&squeezes)[3])
{
    const FrameRules& rules = PlatformFrameRules();
    for (int k = 0; k < layout.count; ++k) {
        const FrameLayer& l = layout.layers[k];
        const CDIB& surface = SurfaceOf(s, l.surface);
        squeezes[k] = nullptr;
        if (l.width == 0) {
            if (!rules.emptyFold) return false;
            continue;
        }
        if (l.width < 0 || l.width > l.sourceWidth || l.x < 0 || l.y < 0 || l.x + l.width > s.backBuffer.width ||
            l.y + l.height > s.backBuffer.height)
            return false;
        if (surface.bitsPerPixel == 16 ? !rules.widening : surface.bitsPerPixel != 32 || !rules.sameSizeCopy) return false;
        if (l.width == l.sourceWidth) continue;
        squeezes[k] = PlatformSqueeze(l.sourceWidth, l.width, l.height);
        if (!squeezes[k]) return false;
    }
    return true;
}

// Makes the pixels of one span of a back buffer row from the layer that shows there.
void MakeSpan(const PageSurfaces& s, const FrameLayer& l, const ColumnRuns* squeeze, int y, const FrameSpan& span, uint32_t* row)
{
    uint32_t* out = row + span.left;
    const int count = span.right - span.left;
    const CDIB& surface = SurfaceOf(s, l.surface);
    const uint8_t* source = surface.bits + static_cast<intptr_t>(y - l.y) * surface.stride;
    const int first = span.left - l.x;
    if (surface.bitsPerPixel == 32) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(source);
        if (!squeeze) std::memcpy(out, pixels + first, 4 * static_cast<size_t>(count));
        else SqueezeRow(pixels, *squeeze, first, first + count, out);
        return;
    }
    const auto* pixels = reinterpret_cast<const uint16_t*>(source);
    // Widening keeps every bit apart, so squeezing before widening ANDs the same bits as after.
    if (!squeeze) WidenRow(pixels + first, out, count);
    else SqueezeRowWidened(pixels, *squeeze, first, first + count, out);
}

void ComposeWithOwnCopies(PageSurfaces& s, const FrameLayout& layout, const ColumnRuns* const (&squeezes)[3], FrameArea region)
{
    GdiFlush();
    ForEachBand(layout, region, [&](int top, int bottom, const FrameSpan* spans, int count) {
        for (int y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(s.backBuffer.bits + static_cast<intptr_t>(y) * s.backBuffer.stride);
            for (int k = 0; k < count; ++k) {
                const FrameSpan& span = spans[k];
                if (span.layer < 0) std::memset(row + span.left, 0, 4 * static_cast<size_t>(span.right - span.left));
                else MakeSpan(s, layout.layers[span.layer], squeezes[span.layer], y, span, row);
            }
        }
    });
}

// A page without pixels left its half of the frame black, and so folds away black: the half of
// the back buffer in black. Its snapshot is never made at the page's own size, which is that of
// the bitmap it last held: a snapshot of that size is kept with the picture of an earlier turn.
void BlackSnapshot(const PageSurfaces& s, HWND window, CDIB& snapshot)
{
    const int width = s.backBuffer.width / 2, height = s.backBuffer.height;
    if (width > 0 && height > 0 && snapshot.Create(window, width, height, 16)) snapshot.Fill(width, height, 0);
    else snapshot.ReleaseSurface();
}

void Snapshot(PageSurfaces& s, HWND window, const CDIB& page, CDIB& snapshot)
{
    if (!page.bits) {
        BlackSnapshot(s, window, snapshot);
        return;
    }
    snapshot.Create(window, page.width, page.height, 16);
    if (!snapshot.bits) return;
    if (s.frameCalls == FrameCalls::Own && page.bitsPerPixel == 32 && PlatformFrameRules().narrowing) {
        GdiFlush();
        for (int y = 0; y < page.height; ++y)
            NarrowRow(reinterpret_cast<const uint32_t*>(page.bits + static_cast<intptr_t>(y) * page.stride),
                      reinterpret_cast<uint16_t*>(snapshot.bits + static_cast<intptr_t>(y) * snapshot.stride), page.width);
        ++s.frameCounts.ownSnapshots;
        return;
    }
    BitBlt(snapshot.dc, 0, 0, page.width, page.height, page.dc, 0, 0, SRCCOPY);
    ++s.frameCounts.platformSnapshots;
}

}  // namespace

void KeepTurnSnapshots(PageSurfaces& s, TurnState& turn, HWND window)
{
    Snapshot(s, window, s.leftPage, s.oldLeftPage);
    Snapshot(s, window, s.rightPage, s.oldRightPage);
    turn.ForgetPresentedFrame();
}

void UseFrameCalls(PageSurfaces& s, TurnState& turn, FrameCalls calls)
{
    s.frameCalls = calls;
    turn.ForgetPresentedFrame();
}

void PresentSpread(PageSurfaces& s, TurnState& turn, RECT client, HDC dc)
{
    PresentedFrame& presented = turn.presented;
    if (!s.backBuffer.bits) {
        turn.ForgetPresentedFrame();
        return;
    }
    const float turnProgress = turn.progress;
    const bool turnForward = turn.forward;
    const FrameLayout layout = CurrentLayout(s, turnProgress, turnForward);
    const ColumnRuns* squeezes[3] = {};
    if (s.frameCalls == FrameCalls::Own && OwnCopiesCanMake(s, layout, squeezes)) {
        const FrameArea whole{0, 0, s.backBuffer.width, s.backBuffer.height};
        const FrameArea region =
            BackBufferHoldsPresented(s, presented) ? ChangedArea(presented.layout, layout, s.backBuffer.width, s.backBuffer.height) : whole;
        ComposeWithOwnCopies(s, layout, squeezes, region);
        ++s.frameCounts.ownFrames;
    } else {
        ComposeWithPlatformCalls(s, turnProgress, turnForward);
        ++s.frameCounts.platformFrames;
    }
    presented = {true, layout, turnForward, s.backBuffer.bits, s.backBuffer.width, s.backBuffer.height};
    StretchBlt(dc, 0, 0, client.right, client.bottom, s.backBuffer.dc, 0, 0, s.backBuffer.width, s.backBuffer.height, SRCCOPY);
}

void InvalidateNextFrame(const PageSurfaces& s, const TurnState& turn, HWND window, float nextProgress)
{
    const PresentedFrame& presented = turn.presented;
    RECT client{};
    GetClientRect(window, &client);
    if (s.frameCalls == FrameCalls::Own && BackBufferHoldsPresented(s, presented) && client.right == s.backBuffer.width &&
        client.bottom == s.backBuffer.height) {
        const FrameArea changed = ChangedArea(presented.layout, CurrentLayout(s, nextProgress, presented.forward),
                                              s.backBuffer.width, s.backBuffer.height);
        if (changed.Empty()) return;
        const RECT rect{changed.left, changed.top, changed.right, changed.bottom};
        InvalidateRect(window, &rect, FALSE);
        return;
    }
    InvalidateRect(window, nullptr, FALSE);
}
