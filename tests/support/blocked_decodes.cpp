#include "tests/support/blocked_decodes.h"

#include <chrono>

#include "viewer/picture/picture_read_ahead.h"

BlockWatchdog::BlockWatchdog(int ms)
    : thread_([this, ms] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!finished_cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished_; }))
              PictureReadAhead::BlockDecodes(false);
      })
{
}

BlockWatchdog::~BlockWatchdog() { Finish(); }

void BlockWatchdog::Finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    finished_cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool WorkerStillBlocked() { return PictureReadAhead::WaitForBlockedDecode(0); }
