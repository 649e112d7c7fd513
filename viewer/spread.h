#pragma once
#include <windows.h>

#include "viewer/frame_layout.h"

struct PageSurfaces;

// Copies the two halves now on screen into the 16-bit snapshots the turn animation folds away.
void KeepTurnSnapshots(PageSurfaces& surfaces, HWND window);

// Places leftPage and rightPage (during a turn also the snapshots, one of them folding) about the
// centre line of backBuffer, then copies backBuffer onto the window's device context. The back
// buffer keeps the frame between paints, so only what differs from the last frame is made anew.
void PresentSpread(PageSurfaces& surfaces, float turnProgress, bool turnForward, RECT client, HDC dc);

// The page surfaces or the snapshots hold new pixels: the next frame is made whole.
void ForgetPresentedFrame();

// Invalidates the part of the window that differs between the frame shown last and the frame at
// the next progress of the turn; all of it when that is not known.
void InvalidateNextFrame(const PageSurfaces& surfaces, HWND window, float nextProgress);

// Which calls make the frames. Own: the program's own copies make every pixel that the platform's
// rules, checked at start-up, let them make exactly as the platform's calls would, and the
// platform's calls the rest. PlatformOnly: the platform's calls make every frame whole, as at first.
enum class FrameCalls { Own, PlatformOnly };
void UseFrameCalls(FrameCalls calls);

// How the frames and snapshots so far were made.
struct FrameCounts {
    unsigned ownFrames = 0, platformFrames = 0;
    unsigned ownSnapshots = 0, platformSnapshots = 0;
};
FrameCounts CountedFrames();
