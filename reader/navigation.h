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
// One tick of the animation timer.
void AnimationTick();
// The animation's next progress value: one tenth more, held at exactly 1.0 from the tenth tick.
float NextTurnProgress(float progress);
