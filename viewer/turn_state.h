#pragma once
#include <cstdint>

#include "viewer/frame_layout.h"

// What the back buffer holds: the frame last made in it.
struct PresentedFrame {
    bool valid = false;
    FrameLayout layout;
    int forward = 1;
    const uint8_t* bits = nullptr;
    int width = 0, height = 0;
};

// The one page turn as it runs: where its fold stands, which way it goes, whether the pages it
// shows are still to be made, and the frame shown last. The reader owns it, so that a turn
// outlives the viewer that began it; the viewer shown makes and presents its frames by it.
struct TurnState {
    float progress = 1.0f;  // 1 when no turn runs
    bool animating = false;
    bool forward = true;
    // The pages of the current page or spread are to be made before the next frame.
    bool needsRender = true;
    PresentedFrame presented;

    // The page surfaces or the snapshots hold new pixels: the next frame is made whole.
    void ForgetPresentedFrame() { presented.valid = false; }
    // The pages are being made anew: nothing waits to be made, and the next frame is made whole.
    void PagesRemade()
    {
        needsRender = false;
        ForgetPresentedFrame();
    }
    // A viewer that begins to show its document makes its first pages, as after a forward turn.
    void NewViewer()
    {
        forward = true;
        needsRender = true;
    }
};
