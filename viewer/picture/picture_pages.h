#pragma once
#include <windows.h>

#include "surface/dib.h"

// The page surfaces of the render step, made from a picture decoded at its own size. They need no
// viewer and no window of their own thread, so the read-ahead makes them with the same calls.

// Two-page mode: the picture fitted into half of a clientWidth x clientHeight window and scaled
// into page. A picture that shows nothing leaves page without bitmap; false only when the
// picture shows but page could not be made.
bool ScaleIntoHalf(const CDIB& picture, HWND window, int clientWidth, int clientHeight, CDIB& page);

// Single-page mode: the left half of the picture into left and its right half into right, so
// that the whole picture fills the window; the same results as ScaleIntoHalf.
bool SplitIntoHalves(const CDIB& picture, HWND window, int clientWidth, int clientHeight, CDIB& left, CDIB& right);

// True when the picture holds pixels to show.
inline bool Shows(const CDIB& picture) { return picture.bits && picture.width > 0 && picture.height > 0; }
