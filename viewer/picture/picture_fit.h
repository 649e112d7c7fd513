#pragma once

// How much of a half window a fitted picture leaves empty: slackWidth columns beside it or
// slackHeight rows around it, never both.
struct PictureFit {
    int slackWidth;
    int slackHeight;
};

// A width x height picture fitted into half of a clientWidth x clientHeight window.
PictureFit FitIntoHalf(int width, int height, int clientWidth, int clientHeight);

// One half (width / 2 columns) of a width x height picture fitted into half of the window, so
// that the whole picture fills the window across both halves.
PictureFit FitSplitIntoHalves(int width, int height, int clientWidth, int clientHeight);
