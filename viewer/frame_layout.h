#pragma once
#include <cstdint>

// What a frame of the spread is made of, worked out without the platform: which surfaces are drawn
// into the back buffer where, in which order, and which pixels two frames may differ in.

struct FrameArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

// The four surfaces a frame is made of.
enum FrameSurface { kLeftPage, kRightPage, kOldLeftPage, kOldRightPage, kFrameSurfaces };

struct SurfaceSize {
    bool shown = false;  // it holds pixels; a surface without them is skipped
    int width = 0, height = 0;
};

// One surface drawn into the back buffer at (x, y), at its own size or squeezed to `width` columns
// of its sourceWidth; its height is always its own.
struct FrameLayer {
    int surface = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int sourceWidth = 0;
    bool operator==(const FrameLayer& o) const
    {
        return surface == o.surface && x == o.x && y == o.y && width == o.width && height == o.height &&
               sourceWidth == o.sourceWidth;
    }
};

// The layers in drawing order: each covers those before it.
struct FrameLayout {
    int count = 0;
    FrameLayer layers[3];
};

// Width of a page folded at this point of a turn: the old page closes over the first half of
// the turn, the new one opens over the second.
int FoldedWidth(float turnProgress, int width);

// The frame for turnProgress (1 or more: no turn) of a forward or backward turn, in a back buffer
// of backWidth x backHeight, the pages placed about its centre line.
FrameLayout LayOutFrame(float turnProgress, int turnForward, const SurfaceSize (&sizes)[kFrameSurfaces], int backWidth,
                        int backHeight);

// The smallest rectangle of a backWidth x backHeight buffer outside which the two frames are the
// same pixel for pixel, given that the surfaces' pixels are the same in both.
FrameArea ChangedArea(const FrameLayout& a, const FrameLayout& b, int backWidth, int backHeight);

// A rectangle of the back buffer that one layer shows, or that no layer covers (layer -1: black).
struct FrameSpan {
    int layer;
    int left, right;
};

// Cuts region into bands of rows, each with the spans that make its rows, left to right; calls
// visit (top, bottom, spans, count) for every band.
template <typename Visit>
void ForEachBand(const FrameLayout& layout, FrameArea region, Visit visit);

#include "viewer/frame_layout_bands.h"
