#pragma once
#include "surface/dib.h"

// Which calls make the frames. Own: the program's own copies make every pixel that the platform's
// rules, checked at start-up, let them make exactly as the platform's calls would, and the
// platform's calls the rest. PlatformOnly: the platform's calls make every frame whole, as at first.
enum class FrameCalls { Own, PlatformOnly };

// How the frames and snapshots so far were made.
struct FrameCounts {
    unsigned ownFrames = 0, platformFrames = 0;
    unsigned ownSnapshots = 0, platformSnapshots = 0;
    unsigned sidePages = 0;  // second pictures of a spread made on a thread of their own
};

// The page geometry for the window and the user's font, and the surfaces the pages are made on.
// The reader owns them and lends them to the viewer that shows its document.
struct PageSurfaces {
    int pageWidth = 750;
    int pageHeight = 950;
    int fontSize = 20;      // the user's text font size at 96 DPI, as stored
    int lineHeight = 24;    // the distance between lines as drawn, at dpi
    // The window's dots per inch: every size fixed in pixels is given at 96 and drawn scaled to
    // it; the page size follows the client area in real pixels.
    int dpi = 96;

    CDIB skinPage;      // the paper skin scaled to one page
    CDIB pageCanvas;    // one text page drawn at page size
    CDIB leftPage;      // the halves shown, at window size
    CDIB rightPage;
    CDIB oldLeftPage;   // the halves a turn folds away
    CDIB oldRightPage;
    CDIB backBuffer;    // the frame, copied to the window

    // Which calls make the frames in backBuffer and the snapshots, and how many each made;
    // only the tests and benchmarks choose other calls than the program's own.
    FrameCalls frameCalls = FrameCalls::Own;
    // Whether a spread of two pictures decoded at the turn makes its second on a thread of its
    // own; only the tests and benchmarks turn that off.
    bool sideDecode = true;
    FrameCounts frameCounts;
};
