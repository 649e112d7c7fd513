#pragma once

// Sizes the program fixes in pixels are given for a screen of 96 dots per inch and scaled to the
// window's DPI, so that they look the same on every screen and stay exactly as given at 96.
constexpr int kBaseDpi = 96;

// pixels * to / from, rounded to the nearest whole pixel with halves away from zero, as MulDiv
// rounds; a result beyond the int range, or a from of 0, gives -1, as MulDiv gives.
int ScalePixels(int pixels, int to, int from);

// A size given at 96 DPI in pixels at dpi; a dpi of 0 or less (not known) leaves it as given.
int ScaleToDpi(int pixels, int dpi);
// A size in pixels at dpi given back at 96 DPI; a dpi of 0 or less leaves it as it is.
int ScaleFromDpi(int pixels, int dpi);

// The page size for a client area: half its width by its height, each at least 200 pixels at
// 96 DPI, scaled to dpi, so that even a tiny window gets pages that can hold a line.
struct PageSize {
    int width, height;
};
PageSize PageSizeFor(int clientWidth, int clientHeight, int dpi);
