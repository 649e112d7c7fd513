#include "viewer/spread.h"

#include <cstring>
#include <vector>

#include "reader/reader.h"
#include "surface/pixel_convert.h"
#include "viewer/frame_rules.h"

namespace {

FrameCalls frameCalls = FrameCalls::Own;
FrameCounts counts;

// What the back buffer holds: the frame last made in it.
struct PresentedFrame {
    bool valid = false;
    FrameLayout layout;
    int forward = 1;
    const uint8_t* bits = nullptr;
    int width = 0, height = 0;
} presented;

CDIB& SurfaceOf(int surface)
{
    static CDIB* const surfaces[kFrameSurfaces] = {&leftPage, &rightPage, &oldLeftPage, &oldRightPage};
    return *surfaces[surface];
}

FrameLayout CurrentLayout(float turnProgress, int turnForward)
{
    SurfaceSize sizes[kFrameSurfaces];
    for (int s = 0; s < kFrameSurfaces; ++s) {
        const CDIB& surface = SurfaceOf(s);
        sizes[s] = {surface.bits != nullptr, surface.width, surface.height};
    }
    return LayOutFrame(turnProgress, turnForward, sizes, backBuffer.width, backBuffer.height);
}

bool BackBufferHoldsPresented()
{
    return presented.valid && presented.bits == backBuffer.bits && presented.width == backBuffer.width &&
           presented.height == backBuffer.height;
}

// The calls the frames were first made with, which stay the fallback.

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

void ComposeWithPlatformCalls(float turnProgress, int turnForward)
{
    backBuffer.Clear(0);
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
}

// The program's own copies.

// The squeeze each layer needs, when all of the frame can be made by own copies exactly as the
// platform makes it: every layer inside the back buffer, of a depth and a size whose copy or
// squeeze the platform was found to make the known way.
bool OwnCopiesCanMake(const FrameLayout& layout, const ColumnRuns* (&squeezes)[3])
{
    const FrameRules& rules = PlatformFrameRules();
    for (int k = 0; k < layout.count; ++k) {
        const FrameLayer& l = layout.layers[k];
        const CDIB& surface = SurfaceOf(l.surface);
        squeezes[k] = nullptr;
        if (l.width == 0) {
            if (!rules.emptyFold) return false;
            continue;
        }
        if (l.width < 0 || l.width > l.sourceWidth || l.x < 0 || l.y < 0 || l.x + l.width > backBuffer.width ||
            l.y + l.height > backBuffer.height)
            return false;
        if (surface.bitsPerPixel == 16 ? !rules.widening : surface.bitsPerPixel != 32 || !rules.sameSizeCopy) return false;
        if (l.width == l.sourceWidth) continue;
        squeezes[k] = PlatformSqueeze(l.sourceWidth, l.width, l.height);
        if (!squeezes[k]) return false;
    }
    return true;
}

// Makes the pixels of one span of a back buffer row from the layer that shows there.
void MakeSpan(const FrameLayer& l, const ColumnRuns* squeeze, int y, const FrameSpan& span, uint32_t* row)
{
    uint32_t* out = row + span.left;
    const int count = span.right - span.left;
    const CDIB& surface = SurfaceOf(l.surface);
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

void ComposeWithOwnCopies(const FrameLayout& layout, const ColumnRuns* const (&squeezes)[3], FrameArea region)
{
    GdiFlush();
    ForEachBand(layout, region, [&](int top, int bottom, const FrameSpan* spans, int count) {
        for (int y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(backBuffer.bits + static_cast<intptr_t>(y) * backBuffer.stride);
            for (int k = 0; k < count; ++k) {
                const FrameSpan& span = spans[k];
                if (span.layer < 0) std::memset(row + span.left, 0, 4 * static_cast<size_t>(span.right - span.left));
                else MakeSpan(layout.layers[span.layer], squeezes[span.layer], y, span, row);
            }
        }
    });
}

// A page without pixels left its half of the frame black, and so folds away black: the half of
// the back buffer in black. Its snapshot is never made at the page's own size, which is that of
// the bitmap it last held: a snapshot of that size is kept with the picture of an earlier turn.
void BlackSnapshot(HWND window, CDIB& snapshot)
{
    const int width = backBuffer.width / 2, height = backBuffer.height;
    if (width > 0 && height > 0 && snapshot.Create(window, width, height, 16)) snapshot.Fill(width, height, 0);
    else snapshot.ReleaseSurface();
}

void Snapshot(HWND window, const CDIB& page, CDIB& snapshot)
{
    if (!page.bits) {
        BlackSnapshot(window, snapshot);
        return;
    }
    snapshot.Create(window, page.width, page.height, 16);
    if (!snapshot.bits) return;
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

}  // namespace

void KeepTurnSnapshots(HWND window)
{
    Snapshot(window, leftPage, oldLeftPage);
    Snapshot(window, rightPage, oldRightPage);
    ForgetPresentedFrame();
}

void ForgetPresentedFrame() { presented.valid = false; }

void UseFrameCalls(FrameCalls calls)
{
    frameCalls = calls;
    ForgetPresentedFrame();
}

FrameCounts CountedFrames() { return counts; }

void PresentSpread(float turnProgress, int turnForward, RECT client, HDC dc)
{
    if (!backBuffer.bits) {
        ForgetPresentedFrame();
        return;
    }
    const FrameLayout layout = CurrentLayout(turnProgress, turnForward);
    const ColumnRuns* squeezes[3] = {};
    if (frameCalls == FrameCalls::Own && OwnCopiesCanMake(layout, squeezes)) {
        const FrameArea whole{0, 0, backBuffer.width, backBuffer.height};
        const FrameArea region =
            BackBufferHoldsPresented() ? ChangedArea(presented.layout, layout, backBuffer.width, backBuffer.height) : whole;
        ComposeWithOwnCopies(layout, squeezes, region);
        ++counts.ownFrames;
    } else {
        ComposeWithPlatformCalls(turnProgress, turnForward);
        ++counts.platformFrames;
    }
    presented = {true, layout, turnForward, backBuffer.bits, backBuffer.width, backBuffer.height};
    StretchBlt(dc, 0, 0, client.right, client.bottom, backBuffer.dc, 0, 0, backBuffer.width, backBuffer.height, SRCCOPY);
}

void InvalidateNextFrame(HWND window, float nextProgress)
{
    RECT client{};
    GetClientRect(window, &client);
    if (frameCalls == FrameCalls::Own && BackBufferHoldsPresented() && client.right == backBuffer.width &&
        client.bottom == backBuffer.height) {
        const FrameArea changed = ChangedArea(presented.layout, CurrentLayout(nextProgress, presented.forward),
                                              backBuffer.width, backBuffer.height);
        if (changed.Empty()) return;
        const RECT rect{changed.left, changed.top, changed.right, changed.bottom};
        InvalidateRect(window, &rect, FALSE);
        return;
    }
    InvalidateRect(window, nullptr, FALSE);
}
