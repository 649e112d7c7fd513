#pragma once
#include <cstdint>

// AVX2 forms of the scaler's row loops (surface/scale_bilinear.cpp) for processors that have it.
// Each makes the same bytes as the SSE2 loop it stands for, does as many leading columns as fill
// its vectors and gives how many, so that the SSE2 loop finishes the rest.

// Colour rule: the horizontal blends of each column's pair (p00, p10) in one source row, four
// 16-bit lanes per column; `ahead`, a row the next destination row will read, or null, is asked for.
int BlendAcrossAvx2(const uint8_t* row, const int32_t* offset, const uint16_t* weight, int count, uint16_t* out,
                    const uint8_t* ahead);
// Colour rule: the upper and lower blended rows into destination pixels.
int BlendDownAvx2(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int count, uint8_t* out);
// Grey rule: the same with one lane per column or pixel.
int BlendAcrossGreyAvx2(const uint8_t* row, const int32_t* offset, const uint16_t* weight, int count, uint16_t* out,
                        const uint8_t* ahead);
int BlendDownGreyAvx2(const uint16_t* top, const uint16_t* bottom, uint16_t weight, int count, uint8_t* out);
