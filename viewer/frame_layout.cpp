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
