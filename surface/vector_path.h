#pragma once

// Which instructions the pixel loops use. Widest: the widest the processor has, found at run time
// (SSSE3 shuffles for the squeeze, AVX2 for the scaler); every such loop gives the same bytes as
// its SSE2 form. Sse2Only: the SSE2 forms alone, which every processor the program runs on has,
// for comparing the two.
enum class VectorPath { Widest, Sse2Only };
void UseVectorPath(VectorPath path);

bool UseSsse3();
bool UseAvx2();
