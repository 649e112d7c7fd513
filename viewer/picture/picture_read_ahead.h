#pragma once
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "surface/dib.h"
#include "viewer/picture/picture_load.h"

// The spread a render step makes: its first page, the mode and the client size.
struct AheadSpread {
    int page = -1;
    int twoPage = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool operator==(const AheadSpread& other) const
    {
        return page == other.page && twoPage == other.twoPage && clientWidth == other.clientWidth &&
               clientHeight == other.clientHeight;
    }
};

// The page surfaces of one spread made ahead: in two-page mode one per picture of the spread
// (the right one only when the spread has a second picture), in single-page mode the two halves
// of its picture.
struct AheadPages {
    CDIB pages[2];
};

// The bytes of a spread's pictures, read by the window's thread, for the worker to decode.
struct AheadWork {
    AheadSpread spread;
    int count = 0;  // pictures of the spread: 1 or 2
    uint8_t types[2] = {0, 0};
    CMem bytes[2];
};

// Decodes and scales the pictures of one spread on a thread of its own, with the render step's
// own calls, while the reader looks at the spread before it. At most one spread is held or being
// made; starting another or dropping makes the worker throw away what it is making.
class PictureReadAhead {
public:
    PictureReadAhead() = default;
    // Stops the worker and waits for it, so that nothing it uses is freed under it.
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // Drops what was held and hands work to the worker; the worker starts with the first call.
    void Start(std::unique_ptr<AheadWork> work);
    void Drop();
    // The pages made for exactly this spread, waiting for the worker while it makes them; null,
    // and whatever was held dropped, for any other spread or when the worker could not make them.
    std::unique_ptr<AheadPages> Take(const AheadSpread& spread);
    // Drops what was held and ends the worker; a later Start begins a new one.
    void Stop();

    // For tests and the bench: waits until the worker has nothing left to do; whether pages
    // are held; while held the worker begins nothing; whether a Take waits for the worker.
    void WaitUntilIdle();
    bool Holds();
    void HoldWorker(bool hold);
    bool TakeIsWaiting();
    // The spreads taken from the worker, counted since the read-ahead was made.
    int taken = 0;

private:
    struct Job {
        std::unique_ptr<AheadWork> work;
        unsigned generation = 0;
        std::unique_ptr<AheadPages> pages;  // null when they could not be made
    };
    void WorkerMain();
    void Make(Job& job, HDC resolutionDc);
    bool Pending(const AheadSpread& spread) const;  // with mutex_ held

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
    std::atomic<unsigned> generation_{0};
    std::unique_ptr<Job> queued_;
    std::unique_ptr<Job> done_;
    AheadSpread running_;  // the spread the worker is making, while busy_
    unsigned runningGeneration_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    bool held_ = false;
    bool takeWaiting_ = false;
};
