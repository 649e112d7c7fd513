#pragma once
// The band walk of viewer/frame_layout.h; included from there only.
#include <algorithm>

namespace frame_layout_detail {

inline bool LeftOf(const FrameSpan& a, const FrameSpan& b) { return a.left < b.left; }

// What is left of [left, right) after the intervals already covered, in order; at most one more
// piece than there are covered intervals.
inline int Uncovered(int left, int right, const FrameSpan* covered, int coveredCount, FrameSpan* out, int layer)
{
    int count = 0;
    for (int k = 0; k < coveredCount && left < right; ++k) {
        if (covered[k].right <= left) continue;
        if (covered[k].left >= right) break;
        if (covered[k].left > left) out[count++] = {layer, left, covered[k].left};
        left = std::max(left, covered[k].right);
    }
    if (left < right) out[count++] = {layer, left, right};
    return count;
}

}  // namespace frame_layout_detail

template <typename Visit>
void ForEachBand(const FrameLayout& layout, FrameArea region, Visit visit)
{
    using frame_layout_detail::LeftOf;
    using frame_layout_detail::Uncovered;
    if (region.Empty()) return;
    int edges[2 + 2 * 3];
    int edgeCount = 0;
    edges[edgeCount++] = region.top;
    edges[edgeCount++] = region.bottom;
    for (int k = 0; k < layout.count; ++k) {
        const FrameLayer& l = layout.layers[k];
        for (int y : {l.y, l.y + l.height})
            if (y > region.top && y < region.bottom) edges[edgeCount++] = y;
    }
    std::sort(edges, edges + edgeCount);
    edgeCount = static_cast<int>(std::unique(edges, edges + edgeCount) - edges);

    for (int e = 0; e + 1 < edgeCount; ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        // From the top layer down, each shows what the ones above leave; the rest is black.
        FrameSpan covered[8], spans[16];
        int coveredCount = 0, spanCount = 0;
        for (int k = layout.count - 1; k >= 0; --k) {
            const FrameLayer& l = layout.layers[k];
            if (l.width <= 0 || l.y > top || l.y + l.height < bottom) continue;
            const int left = std::max(l.x, region.left), right = std::min(l.x + l.width, region.right);
            if (left >= right) continue;
            spanCount += Uncovered(left, right, covered, coveredCount, spans + spanCount, k);
            covered[coveredCount++] = {k, left, right};
            std::sort(covered, covered + coveredCount, LeftOf);
        }
        spanCount += Uncovered(region.left, region.right, covered, coveredCount, spans + spanCount, -1);
        std::sort(spans, spans + spanCount, LeftOf);
        visit(top, bottom, spans, spanCount);
    }
}
