#pragma once
#include "surface/pixel_block.h"

// The scaler in its plainest scalar form, the baseline the fast one is measured against.
void ReferenceScaleBilinear(const PixelBlock& src, const PixelBlock& dst, bool grey);
