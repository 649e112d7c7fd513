#pragma once

// The platform's ways with pixels that the program's own frame copies follow, each checked against
// the platform's own calls once, when the first frame is made; where one does not hold, the
// platform's call makes those pixels.
struct FrameRules {
    bool narrowing = false;  // BitBlt from 32 to 16 bits gives NarrowPixel of every pixel
};

const FrameRules& PlatformFrameRules();
