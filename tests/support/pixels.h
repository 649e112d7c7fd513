#pragma once
#include <gtest/gtest.h>

#include <string>

#include "surface/dib.h"

struct Rgb {
    int r, g, b;
};

constexpr Rgb kRed{220, 30, 30}, kGreen{30, 200, 60}, kBlue{30, 60, 220}, kYellow{240, 220, 40},
    kMagenta{200, 40, 200}, kCyan{40, 200, 210}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

// The colour of a 32-bit surface's pixel.
Rgb PixelOf(const CDIB& surface, int x, int y);
// Each channel within tolerance: JPEG is lossy and metafile colours pass through the display's depth.
::testing::AssertionResult Near(const Rgb& seen, const Rgb& wanted, int tolerance = 12);
::testing::AssertionResult BackBufferAt(int x, int y, const Rgb& wanted, int tolerance = 12);

// The Windows path of a file below a host folder: the host's root is drive Z: under Wine.
std::wstring HostPath(const char* hostFolder, const std::wstring& relative);
