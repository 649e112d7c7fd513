#include "viewer/picture/picture_read_ahead.h"

#include <objbase.h>

#include <new>
#include <system_error>
#include <utility>

#include "platform/owners.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/picture/picture_pages.h"

PictureReadAhead::~PictureReadAhead() { Stop(); }

void PictureReadAhead::Start(std::unique_ptr<AheadWork> work)
{
    auto job = std::make_unique<Job>();
    job->work = std::move(work);
    std::unique_ptr<Job> dropped, droppedDone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job->generation = ++generation_;
        dropped = std::move(queued_);
        droppedDone = std::move(done_);
        queued_ = std::move(job);
        stopping_ = false;
        if (!worker_.joinable()) {
            try {
                worker_ = std::thread(&PictureReadAhead::WorkerMain, this);
            } catch (const std::system_error&) {
                // No thread to be had: the turn decodes as it did without a read-ahead.
                dropped = std::move(queued_);
            }
        }
    }
    changed_.notify_all();
}

void PictureReadAhead::Drop()
{
    std::unique_ptr<Job> dropped, droppedDone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        dropped = std::move(queued_);
        droppedDone = std::move(done_);
    }
    changed_.notify_all();
}

bool PictureReadAhead::Pending(const AheadSpread& spread) const
{
    if (queued_ && queued_->generation == generation_ && queued_->work->spread == spread) return true;
    return busy_ && runningGeneration_ == generation_ && running_ == spread;
}

std::unique_ptr<AheadPages> PictureReadAhead::Take(const AheadSpread& spread)
{
    std::unique_ptr<Job> job;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (Pending(spread)) {
            takeWaiting_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !Pending(spread); });
            takeWaiting_ = false;
        }
        job = std::move(done_);
        if (!job || !(job->work->spread == spread)) {
            ++generation_;
            std::unique_ptr<Job> dropped = std::move(queued_);
            lock.unlock();
            changed_.notify_all();
            return nullptr;
        }
    }
    if (job->pages) ++taken;
    return std::move(job->pages);
}

void PictureReadAhead::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        ++generation_;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.reset();
    done_.reset();
}

void PictureReadAhead::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !busy_ && (!queued_ || held_ || !worker_.joinable()); });
}

bool PictureReadAhead::Holds()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return done_ != nullptr;
}

void PictureReadAhead::HoldWorker(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = hold;
    }
    changed_.notify_all();
}

bool PictureReadAhead::TakeIsWaiting()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return takeWaiting_;
}

void PictureReadAhead::WorkerMain()
{
    // OleLoadPicture needs COM on the calling thread. The worker makes, uses and releases every
    // object itself and is called by no other thread, so a single-threaded apartment serves.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Its own device context for the screen's resolution: the back buffer's belongs to the window's thread.
    const MemoryDc resolution(CreateCompatibleDC(nullptr));
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || (queued_ && !held_); });
        if (stopping_) break;
        std::unique_ptr<Job> job = std::move(queued_);
        busy_ = true;
        running_ = job->work->spread;
        runningGeneration_ = job->generation;
        lock.unlock();
        if (SUCCEEDED(com) && resolution) Make(*job, resolution.Get());
        lock.lock();
        busy_ = false;
        std::unique_ptr<Job> stale;
        if (job->generation == generation_) done_ = std::move(job);
        else stale = std::move(job);
        changed_.notify_all();
        lock.unlock();
        stale.reset();
        lock.lock();
    }
    lock.unlock();
    changed_.notify_all();
    if (SUCCEEDED(com)) CoUninitialize();
}

void PictureReadAhead::Make(Job& job, HDC resolutionDc)
{
    AheadWork& work = *job.work;
    // Nothing may throw on this thread: without memory for the pages the turn does the work.
    std::unique_ptr<AheadPages> pages(new (std::nothrow) AheadPages);
    if (!pages) return;
    const int width = work.spread.clientWidth, height = work.spread.clientHeight;
    for (int k = 0; k < work.count; ++k) {
        // Work that was dropped meanwhile is given up between the pictures.
        if (job.generation != generation_) return;
        CDIB picture;
        // No window: the surfaces are made for the screen, as the window's are.
        DecodePicture(work.bytes[k], work.types[k], nullptr, picture, resolutionDc);
        work.bytes[k].Release();
        const bool made = work.spread.twoPage ? ScaleIntoHalf(picture, nullptr, width, height, pages->pages[k])
                                              : SplitIntoHalves(picture, nullptr, width, height, pages->pages[0], pages->pages[1]);
        if (!made) return;  // out of memory here: the turn does the work itself
    }
    job.pages = std::move(pages);
}
