#pragma once
#include <cstdint>

// A 16-bit fixed-point stand-in for a fraction 0 <= f < 1 that rounds exactly like the real product
// with any byte difference: for every n in 0..255, (w * n) >> 16 == floor(f * n) and
// ceil(w * n / 65536) == ceil(f * n). Such a w always exists because two fractions with denominators
// up to 255 lie more than 1/65536 apart.
uint16_t BlendWeight(float fraction);
