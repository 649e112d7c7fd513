#include "viewer/frame_layout.h"

#include <algorithm>

namespace {

struct Placer {
    const SurfaceSize (&sizes)[kFrameSurfaces];
    int backWidth, backHeight;
    FrameLayout layout;

    // At the left a surface stands with its right edge on the centre line, at the right with its
    // left edge there; each is centred by its own height.
    void Add(int surface, bool left, int width)
    {
        const SurfaceSize& s = sizes[surface];
        if (!s.shown) return;
        const int centre = backWidth / 2;
        layout.layers[layout.count++] = {surface, left ? centre - width : centre, (backHeight - s.height) / 2, width,
                                         s.height, s.width};
    }
    void Place(int surface, bool left) { Add(surface, left, sizes[surface].width); }
    void Fold(int surface, bool left, float progress) { Add(surface, left, FoldedWidth(progress, sizes[surface].width)); }
};

FrameArea Bounds(const FrameLayer& l) { return {l.x, l.y, l.x + l.width, l.y + l.height}; }

void Unite(FrameArea& into, const FrameArea& r)
{
    if (r.Empty()) return;
    if (into.Empty()) {
        into = r;
        return;
    }
    into = {std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
            std::max(into.bottom, r.bottom)};
}

int IndexOf(const FrameLayout& layout, const FrameLayer& layer)
{
    for (int k = 0; k < layout.count; ++k)
        if (layout.layers[k] == layer) return k;
    return -1;
}

}  // namespace

int FoldedWidth(float turnProgress, int width)
{
    const float share = turnProgress <= 0.5f ? 1.0f - 2.0f * turnProgress : 2.0f * (turnProgress - 0.5f);
    return static_cast<int>(share * static_cast<float>(width));
}

FrameLayout LayOutFrame(float turnProgress, int turnForward, const SurfaceSize (&sizes)[kFrameSurfaces], int backWidth,
                        int backHeight)
{
    Placer p{sizes, backWidth, backHeight, {}};
    if (turnProgress >= 1.0f) {
        p.Place(kLeftPage, true);
        p.Place(kRightPage, false);
    } else if (turnForward) {
        p.Place(kOldLeftPage, true);
        p.Place(kRightPage, false);
        if (turnProgress <= 0.5f) p.Fold(kOldRightPage, false, turnProgress);
        else p.Fold(kLeftPage, true, turnProgress);
    } else {
        p.Place(kLeftPage, true);
        p.Place(kOldRightPage, false);
        if (turnProgress <= 0.5f) p.Fold(kOldLeftPage, true, turnProgress);
        else p.Fold(kRightPage, false, turnProgress);
    }
    return p.layout;
}

FrameArea ChangedArea(const FrameLayout& a, const FrameLayout& b, int backWidth, int backHeight)
{
    // A pixel shows the top layer covering it, or black. Where that layer differs between the
    // frames, one of the two is a layer only one frame has, so the layers not shared bound every
    // change; unless two shared layers swap their order, which then changes anything.
    FrameArea changed;
    int lastShared = -1;
    for (int k = 0; k < a.count; ++k) {
        const int inB = IndexOf(b, a.layers[k]);
        if (inB < 0) {
            Unite(changed, Bounds(a.layers[k]));
        } else if (inB < lastShared) {
            return {0, 0, backWidth, backHeight};
        } else {
            lastShared = inB;
        }
    }
    for (int k = 0; k < b.count; ++k)
        if (IndexOf(a, b.layers[k]) < 0) Unite(changed, Bounds(b.layers[k]));
    changed = {std::max(changed.left, 0), std::max(changed.top, 0), std::min(changed.right, backWidth),
               std::min(changed.bottom, backHeight)};
    return changed.Empty() ? FrameArea{} : changed;
}
