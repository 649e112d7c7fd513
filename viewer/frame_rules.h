#pragma once
#include "surface/squeeze.h"

// The platform's ways with pixels that the program's own frame copies follow, each checked against
// the platform's own calls once, when the first frame is made; where one does not hold, the
// platform's call makes those pixels.
struct FrameRules {
    bool narrowing = false;     // BitBlt from 32 to 16 bits gives NarrowPixel of every pixel
    bool widening = false;      // StretchBlt from 16 to 32 bits, unscaled, gives WidenPixel of all 65,536 values
    bool sameSizeCopy = false;  // StretchBlt of 32-bit pixels, unscaled, copies them, top byte and all
    bool emptyFold = false;     // StretchBlt to a width of 0 changes nothing
};

const FrameRules& PlatformFrameRules();

// The platform's squeeze of rows from `from` to `to` columns (to < from), learned from it and
// checked against it for both depths the first time, then kept; null when it squeezes some other
// way. Rows keep their order and number when the height does not change: checked per height.
const ColumnRuns* PlatformSqueeze(int from, int to, int height);
