#pragma once
#include <cstdint>

// A view of a rectangle of 32-bit pixels inside some surface; it owns nothing.
struct PixelBlock {
    int32_t width;
    int32_t height;
    int32_t stride;     // bytes from one row of the block to the next
    uint8_t* bits;      // the block's top-left pixel
};
