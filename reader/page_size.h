#pragma once

// The client area is now width by height pixels: the pages take the size for it at the window's
// DPI, and the next paint makes the page surfaces and lays the document out again, keeping the
// place.
void ResizeClientArea(int width, int height);

// The window is now drawn at dpi (a move to a monitor of another scale): the page size and the
// fonts are made for it, and the next paint lays the document out again, keeping the place as a
// resize does. Before start-up only the DPI is taken; start-up makes the fonts at it.
void ChangeDpi(int dpi);
