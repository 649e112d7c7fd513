#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

// Lifts the block on the read-ahead workers' decodes after a time limit, so that whatever waits
// for a blocked worker ends its test with a failure, not a hang.
class BlockWatchdog {
public:
    explicit BlockWatchdog(int ms);
    ~BlockWatchdog();
    BlockWatchdog(const BlockWatchdog&) = delete;
    BlockWatchdog& operator=(const BlockWatchdog&) = delete;
    // Ends the watch; the block stays as it is.
    void Finish();

private:
    std::mutex mutex_;
    std::condition_variable finished_cv_;
    bool finished_ = false;
    std::thread thread_;
};

// True while a worker is stopped inside its decode: whatever ran meanwhile did not wait for it.
bool WorkerStillBlocked();
