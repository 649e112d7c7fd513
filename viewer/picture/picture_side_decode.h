#pragma once
#include <memory>
#include <thread>

#include "viewer/picture/picture_read_ahead.h"

struct SideDecodeState;

// Reads, decodes and scales one picture of a spread into its page on a thread of its own, with
// an archive reader and an apartment of its own, while the window's thread makes the other one:
// a spread whose two pictures must both be decoded then takes about the time of one.
class SideDecode {
public:
    SideDecode() = default;
    // Waits for the thread, if one was started.
    ~SideDecode();
    SideDecode(const SideDecode&) = delete;
    SideDecode& operator=(const SideDecode&) = delete;

    // True when the machine has two or more processors, so that a second thread decodes at once.
    static bool Worthwhile();
    // Starts making picture k of the work (two-page mode) on a thread of its own; false, with
    // nothing started, when no thread could be had.
    bool Start(std::unique_ptr<AheadWork> work, int k);
    // Waits for the thread; the page it made, or null when the picture does not show or its
    // page could not be made, and the window's thread makes it as it would have.
    std::unique_ptr<CDIB> Finish();

private:
    std::shared_ptr<SideDecodeState> state_;
    std::thread thread_;
};
