#pragma once

// The client area is now width by height pixels: the pages take the size for it at the window's
// DPI, and the next paint makes the page surfaces and lays the document out again, keeping the
// place.
void ResizeClientArea(int width, int height);

// The same for the client area as it is, after the DPI changed.
void FitPagesToClientArea();
