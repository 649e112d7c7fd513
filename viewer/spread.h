#pragma once
#include <windows.h>

#include "viewer/frame_layout.h"

// Copies the two halves now on screen into the 16-bit snapshots the turn animation folds away.
void KeepTurnSnapshots(HWND window);

// Places leftPage and rightPage (during a turn also the snapshots, one of them folding) about the
// centre line of backBuffer, then copies backBuffer onto the window's device context.
void PresentSpread(float turnProgress, int turnForward, RECT client, HDC dc);

// Which calls make the frames. Own: the program's own copies make every pixel that the platform's
// rules, checked at start-up, let them make exactly as the platform's calls would, and the
// platform's calls the rest. PlatformOnly: the platform's calls make everything, as at first.
enum class FrameCalls { Own, PlatformOnly };
void UseFrameCalls(FrameCalls calls);

// How the frames and snapshots so far were made.
struct FrameCounts {
    unsigned ownFrames = 0, platformFrames = 0;
    unsigned ownSnapshots = 0, platformSnapshots = 0;
};
FrameCounts CountedFrames();
