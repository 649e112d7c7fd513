#pragma once
#include <windows.h>

constexpr UINT kAnimationTimerId = 10001;
constexpr UINT kAnimationPeriodMs = 20;

// Turns by delta pages; only a turn the viewer carried out plays the sound and animates.
void TurnPageBy(int delta);
// Goes to the 0-based page, with sound and animation when the page changed.
void GoToPageWithSound(int page);
// Goes to the page holding a text position, with sound and animation when the page changed.
void GoToPositionWithSound(int position);
// Plays the page-turn sound and restarts the fold animation.
void StartTurnEffect();
// Turns one page at a click at x: forward right of the middle of the client area, back anywhere
// else.
void TurnPageByClick(int x);
// Switches between one page and a spread of two. A spread starts at an even page, so the place
// moves back to the first page of its spread; the viewer shows the new page or spread at once.
void ToggleTwoPage();
// One tick of the animation timer.
void AnimationTick();
// The animation's next progress value: one tenth more, held at exactly 1.0 from the tenth tick.
float NextTurnProgress(float progress);
