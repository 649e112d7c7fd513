#pragma once
#include <windows.h>

// Rebuilds the page-size surfaces after a size change, replaces the viewer when a document was
// opened, prepares the back buffer and lets the viewer draw onto dc.
void Paint(HDC dc);
