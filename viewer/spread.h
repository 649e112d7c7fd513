#pragma once
#include <windows.h>

#include "viewer/frame_layout.h"
#include "viewer/page_surfaces.h"
#include "viewer/turn_state.h"

// Copies the two halves now on screen into the 16-bit snapshots the turn animation folds away.
void KeepTurnSnapshots(PageSurfaces& surfaces, TurnState& turn, HWND window);

// Places leftPage and rightPage (during a turn also the snapshots, one of them folding) about the
// centre line of backBuffer, then copies backBuffer onto the window's device context. The back
// buffer keeps the frame between paints, so only what differs from the last frame is made anew.
void PresentSpread(PageSurfaces& surfaces, TurnState& turn, RECT client, HDC dc);

// Invalidates the part of the window that differs between the frame shown last and the frame at
// the next progress of the turn; all of it when that is not known.
void InvalidateNextFrame(const PageSurfaces& surfaces, const TurnState& turn, HWND window, float nextProgress);

// Makes the frames of surfaces with calls from now on, and the next one whole.
void UseFrameCalls(PageSurfaces& surfaces, TurnState& turn, FrameCalls calls);
