#pragma once
#include "surface/dib.h"

// The page geometry for the window and the user's font, and the surfaces the pages are made on.
// The reader owns them and lends them to the viewer that shows its document.
struct PageSurfaces {
    int pageWidth = 750;
    int pageHeight = 950;
    int fontSize = 20;
    int lineHeight = 24;

    CDIB skinPage;      // the paper skin scaled to one page
    CDIB pageCanvas;    // one text page drawn at page size
    CDIB leftPage;      // the halves shown, at window size
    CDIB rightPage;
    CDIB oldLeftPage;   // the halves a turn folds away
    CDIB oldRightPage;
    CDIB backBuffer;    // the frame, copied to the window
};
