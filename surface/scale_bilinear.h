#pragma once
#include "surface/pixel_block.h"

// Writes every pixel of dst by bilinear sampling of src. The colour rule (grey false) blends the
// three low bytes separately; the grey rule blends only the low byte and repeats it in all three.
// The top byte of every output pixel is 0. src must hold at least one pixel.
void ScaleBilinear(const PixelBlock& src, const PixelBlock& dst, bool grey);
