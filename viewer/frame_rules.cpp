#include "viewer/frame_rules.h"

#include "reader/reader.h"
#include "surface/dib.h"
#include "surface/pixel_convert.h"

namespace {

uint32_t* Row32(const CDIB& s, int y) { return reinterpret_cast<uint32_t*>(s.bits + static_cast<intptr_t>(y) * s.stride); }
uint16_t* Row16(const CDIB& s, int y) { return reinterpret_cast<uint16_t*>(s.bits + static_cast<intptr_t>(y) * s.stride); }

bool Make(CDIB& s, int width, int height, int bitsPerPixel)
{
    return s.Create(theReader.window, width, height, bitsPerPixel) && s.bits;
}

// Every value of each channel, in many combinations, with every top byte.
bool NarrowingHolds()
{
    CDIB wide, narrow;
    if (!Make(wide, 256, 16, 32) || !Make(narrow, 256, 16, 16)) return false;
    for (int i = 0; i < 4096; ++i) {
        const uint32_t b = i & 0xFF, g = (i * 37 + 11) & 0xFF, r = (i * 101 + 53) & 0xFF, top = (i * 13) & 0xFF;
        Row32(wide, i / 256)[i % 256] = top << 24 | r << 16 | g << 8 | b;
    }
    if (!BitBlt(narrow.dc, 0, 0, 256, 16, wide.dc, 0, 0, SRCCOPY)) return false;
    GdiFlush();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            if (Row16(narrow, y)[x] != NarrowPixel(Row32(wide, y)[x])) return false;
    return true;
}

}  // namespace

const FrameRules& PlatformFrameRules()
{
    static const FrameRules rules = [] {
        FrameRules r;
        r.narrowing = NarrowingHolds();
        return r;
    }();
    return rules;
}
