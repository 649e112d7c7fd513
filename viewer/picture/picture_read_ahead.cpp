#include "viewer/picture/picture_read_ahead.h"

#include <objbase.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#include "platform/owners.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/picture/picture_pages.h"

namespace {

// How long Stop waits for a worker with no picture in hand to end: it ends at once, unless the
// system does not run it.
constexpr auto kStopWait = std::chrono::milliseconds(1000);
// How long a picture of the window's thread that could not be had waits for the workers'
// pictures to go, before it is tried again; a decoder that never returns costs no more.
constexpr auto kGiveBackWait = std::chrono::milliseconds(3000);

// A picture that failed while a block of this much address space can still be had did not fail
// for memory: the largest scans decode into less (10,000 x 12,000 pixels are 458 MB).
constexpr SIZE_T kRoomForAPicture = SIZE_T(512) << 20;

bool MemoryIsShort()
{
    void* block = VirtualAlloc(nullptr, kRoomForAPicture, MEM_RESERVE, PAGE_NOACCESS);
    if (!block) return true;
    VirtualFree(block, 0, MEM_RELEASE);
    return false;
}

// What the read-aheads and workers of the process share, under one lock. It is never destroyed:
// a worker left to end by itself may use it while the program's statics end.
struct Workers {
    std::mutex mutex;
    std::condition_variable changed;
    int holdingPictures = 0;  // workers between a picture's decode and its release
    bool closed = false;      // no worker begins a picture: GDI+ is being shut down
    bool blockDecodes = false;
    int blockedDecodes = 0;
};

Workers& AllWorkers()
{
    static Workers* const workers = new Workers;
    return *workers;
}

}  // namespace

struct AheadJob {
    std::unique_ptr<AheadWork> work;
    unsigned generation = 0;
    std::unique_ptr<AheadPages> pages;  // null when there was no memory for them
};

// One worker's state, held by its read-ahead and by the worker, so that a worker left to end by
// itself keeps what it uses. Every field is used under the lock of AllWorkers().
struct AheadState {
    unsigned generation = 0;
    std::unique_ptr<AheadJob> queued;
    std::unique_ptr<AheadJob> done;
    AheadSpread running;  // the spread the worker is making, while busy
    unsigned runningGeneration = 0;
    bool busy = false;     // the worker has a job, until all of it is released
    bool gated = false;    // it waits for another worker to release its picture
    bool holding = false;  // it decodes a picture or holds one
    bool stopping = false;
    bool exited = false;
    bool held = false;
    bool takeWaiting = false;
};

namespace {

bool IsQueued(const AheadState& s, const AheadSpread& spread)
{
    return s.queued && s.queued->generation == s.generation && s.queued->work->spread == spread;
}

bool IsRunning(const AheadState& s, const AheadSpread& spread)
{
    return s.busy && s.runningGeneration == s.generation && s.running == spread;
}

bool HoldsOrMakes(const AheadState& s, const AheadSpread& spread)
{
    if (spread.page < 0) return false;
    if (s.done && s.done->work->spread == spread) return true;
    return IsQueued(s, spread) || IsRunning(s, spread);
}

// A take waits while the worker makes this spread, or is free to start it at once; never while
// the worker waits for another worker's picture or is busy with work that was thrown away.
bool TakeWaitsFor(const AheadState& s, const AheadSpread& spread)
{
    if (IsRunning(s, spread)) return !s.gated;
    return IsQueued(s, spread) && !s.busy;
}

bool IsCurrent(const AheadState& s, unsigned generation) { return generation == s.generation && !s.stopping; }

// Only one worker of the process holds a picture at a time, so that a worker left to end by
// itself and the next one never hold two full-size pictures beside the window's own. False when
// the job was given up meanwhile.
bool BeginPicture(AheadState& s, unsigned generation)
{
    Workers& w = AllWorkers();
    std::unique_lock<std::mutex> lock(w.mutex);
    const auto free = [&] { return !IsCurrent(s, generation) || w.closed || w.holdingPictures == 0; };
    if (!free()) {
        s.gated = true;
        w.changed.notify_all();
        w.changed.wait(lock, free);
        s.gated = false;
    }
    if (!IsCurrent(s, generation) || w.closed) return false;
    ++w.holdingPictures;
    s.holding = true;
    return true;
}

void EndPicture(AheadState& s)
{
    Workers& w = AllWorkers();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        --w.holdingPictures;
        s.holding = false;
    }
    w.changed.notify_all();
}

bool StillCurrent(const AheadState& s, unsigned generation)
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    return IsCurrent(s, generation);
}

void StopWhileDecodesAreBlocked()
{
    Workers& w = AllWorkers();
    std::unique_lock<std::mutex> lock(w.mutex);
    if (!w.blockDecodes) return;
    ++w.blockedDecodes;
    w.changed.notify_all();
    w.changed.wait(lock, [&] { return !w.blockDecodes; });
    --w.blockedDecodes;
}

// The worker's own reader of the archive its work names, opened once and kept while the work
// names the same archive; null when it does not open, and the pictures are then left unmade.
struct WorkerArchive {
    std::wstring path;
    std::unique_ptr<Unzipper> reader;

    Unzipper* For(const std::wstring& archive)
    {
        if (reader && path == archive) return reader.get();
        reader.reset(new (std::nothrow) Unzipper);
        path = archive;
        if (reader && !reader->Open(archive.c_str())) reader.reset();
        return reader.get();
    }
};

// The encoded bytes of picture k of the work, read on the worker's thread; empty when they could
// not be had. A place that the window's reader listed is valid in the worker's: it is an offset
// into the same file's directory.
void ReadBytes(const AheadWork& work, int k, WorkerArchive& archive, CMem& bytes)
{
    if (!work.fromArchive) {
        ReadWholeFile(work.files[k], bytes);
        return;
    }
    ReadArchiveEntry(archive.For(work.files[k]), work.places[k], work.sizes[k], bytes);
}

// Reads, decodes and scales the pictures of the job. A picture that does not show, or whose pages
// could not be made, is left unmade for the turn to decode; a picture of work given up meanwhile
// is released undecoded or unscaled, and the rest of the job is not begun.
void Make(AheadState& s, AheadJob& job, HDC resolutionDc, WorkerArchive& archive)
{
    AheadWork& work = *job.work;
    // Nothing may throw on this thread: without memory for the pages the turn does the work.
    std::unique_ptr<AheadPages> pages(new (std::nothrow) AheadPages);
    if (!pages) return;
    const int width = work.spread.clientWidth, height = work.spread.clientHeight;
    for (int k = 0; k < work.count; ++k) {
        if (!BeginPicture(s, job.generation)) return;
        bool current = false;
        {
            CDIB picture;
            {
                CMem bytes;
                ReadBytes(work, k, archive, bytes);
                // No window: the surfaces are made for the screen, as the window's are.
                if (StillCurrent(s, job.generation)) DecodePicture(bytes, work.types[k], nullptr, picture, resolutionDc);
            }
            StopWhileDecodesAreBlocked();
            current = StillCurrent(s, job.generation);
            if (current && Shows(picture)) {
                CDIB& first = pages->pages[work.spread.twoPage ? k : 0];
                CDIB& second = pages->pages[1];
                pages->made[k] = work.spread.twoPage ? ScaleIntoHalf(picture, nullptr, width, height, first)
                                                     : SplitIntoHalves(picture, nullptr, width, height, first, second);
                if (!pages->made[k]) {
                    first.ReleaseSurface();
                    if (!work.spread.twoPage) second.ReleaseSurface();
                }
            }
        }
        EndPicture(s);
        if (!current) return;
    }
    job.pages = std::move(pages);
}

void WorkerMain(std::shared_ptr<AheadState> state)
{
    AheadState& s = *state;
    Workers& w = AllWorkers();
    // The worker makes, uses and releases every COM object itself and never pumps messages, so it
    // lives in the multithreaded apartment: a single-threaded one must pump for others' calls.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // Its own device context for the screen's resolution: the back buffer's belongs to the
        // window's thread.
        const MemoryDc resolution(CreateCompatibleDC(nullptr));
        WorkerArchive archive;
        std::unique_lock<std::mutex> lock(w.mutex);
        for (;;) {
            w.changed.wait(lock, [&] { return s.stopping || (s.queued && !s.held); });
            if (s.stopping) break;
            std::unique_ptr<AheadJob> job = std::move(s.queued);
            s.busy = true;
            s.running = job->work->spread;
            s.runningGeneration = job->generation;
            lock.unlock();
            if (SUCCEEDED(com) && resolution) Make(s, *job, resolution.Get(), archive);
            lock.lock();
            if (IsCurrent(s, job->generation)) {
                s.done = std::move(job);
            } else {
                // Released before the worker counts as free, so that whoever waits for its memory
                // finds it given back.
                lock.unlock();
                job.reset();
                lock.lock();
            }
            s.busy = false;
            w.changed.notify_all();
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        s.exited = true;
    }
    w.changed.notify_all();
}

}  // namespace

PictureReadAhead::PictureReadAhead() : state_(std::make_shared<AheadState>()) {}

PictureReadAhead::~PictureReadAhead() { Stop(); }

void PictureReadAhead::Start(std::unique_ptr<AheadWork> work)
{
    Workers& w = AllWorkers();
    auto job = std::make_unique<AheadJob>();
    job->work = std::move(work);
    std::unique_ptr<AheadJob> dropped, droppedDone, unstarted;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        job->generation = ++s.generation;
        dropped = std::move(s.queued);
        droppedDone = std::move(s.done);
        s.queued = std::move(job);
        if (!worker_.joinable()) {
            try {
                worker_ = std::thread(WorkerMain, state_);
            } catch (const std::system_error&) {
                // No thread to be had: the turn decodes as it did without a read-ahead.
                unstarted = std::move(s.queued);
            }
        }
    }
    w.changed.notify_all();
}

void PictureReadAhead::Drop()
{
    Workers& w = AllWorkers();
    std::unique_ptr<AheadJob> dropped, droppedDone;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        ++s.generation;
        dropped = std::move(s.queued);
        droppedDone = std::move(s.done);
    }
    w.changed.notify_all();
}

bool PictureReadAhead::Makes(const AheadSpread& spread)
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    return HoldsOrMakes(*state_, spread);
}

std::unique_ptr<AheadPages> PictureReadAhead::Take(const AheadSpread& spread, const AheadSpread& keep)
{
    Workers& w = AllWorkers();
    std::unique_ptr<AheadJob> job, dropped, droppedDone;
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        if (TakeWaitsFor(s, spread)) {
            s.takeWaiting = true;
            w.changed.notify_all();
            w.changed.wait(lock, [&] { return !TakeWaitsFor(s, spread); });
            s.takeWaiting = false;
        }
        if (s.done && s.done->work->spread == spread) {
            job = std::move(s.done);
        } else if (!HoldsOrMakes(s, keep)) {
            ++s.generation;
            dropped = std::move(s.queued);
            droppedDone = std::move(s.done);
        }
    }
    w.changed.notify_all();
    if (!job || !job->pages) return nullptr;
    // A file that changed since its bytes were read shows what it holds now: the turn decodes.
    const AheadWork& work = *job->work;
    for (int k = 0; k < work.count; ++k)
        if (IdentityOfFile(work.files[k].c_str()) != work.identities[k]) return nullptr;
    ++taken;
    return std::move(job->pages);
}

bool PictureReadAhead::GiveBackMemory()
{
    if (!MemoryIsShort()) return false;
    Workers& w = AllWorkers();
    std::unique_ptr<AheadJob> dropped, droppedDone;
    bool held = false;
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        held = s.queued || s.done || s.busy || w.holdingPictures > 0;
        ++s.generation;
        dropped = std::move(s.queued);
        droppedDone = std::move(s.done);
        const auto givenBack = [&] { return w.holdingPictures == 0 && !s.busy; };
        if (!givenBack()) {
            s.takeWaiting = true;
            w.changed.notify_all();
            w.changed.wait_for(lock, kGiveBackWait, givenBack);
            s.takeWaiting = false;
        }
    }
    w.changed.notify_all();
    return held;
}

void PictureReadAhead::Stop()
{
    Workers& w = AllWorkers();
    std::unique_ptr<AheadJob> dropped, droppedDone;
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        s.stopping = true;
        ++s.generation;
        dropped = std::move(s.queued);
        droppedDone = std::move(s.done);
        w.changed.notify_all();
        // A worker with a picture in hand may be inside a decoder that takes long or never
        // returns: it is left to end by itself, with the state it holds.
        if (worker_.joinable() && !s.holding) ended = w.changed.wait_for(lock, kStopWait, [&] { return s.exited; });
    }
    if (worker_.joinable()) {
        if (ended) worker_.join();
        else worker_.detach();
    }
    std::lock_guard<std::mutex> lock(w.mutex);
    state_ = std::make_shared<AheadState>();
}

void PictureReadAhead::WaitUntilIdle()
{
    Workers& w = AllWorkers();
    std::unique_lock<std::mutex> lock(w.mutex);
    const AheadState& s = *state_;
    const bool running = worker_.joinable();
    w.changed.wait(lock, [&] { return !s.busy && (!s.queued || s.held || !running); });
}

bool PictureReadAhead::Holds()
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    return state_->done != nullptr;
}

void PictureReadAhead::HoldWorker(bool hold)
{
    Workers& w = AllWorkers();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        state_->held = hold;
    }
    w.changed.notify_all();
}

bool PictureReadAhead::TakeIsWaiting()
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    return state_->takeWaiting;
}

void PictureReadAhead::BlockDecodes(bool block)
{
    Workers& w = AllWorkers();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.blockDecodes = block;
    }
    w.changed.notify_all();
}

bool PictureReadAhead::WaitForBlockedDecode(int timeoutMs)
{
    Workers& w = AllWorkers();
    std::unique_lock<std::mutex> lock(w.mutex);
    return w.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return w.blockedDecodes > 0; });
}

int PictureReadAhead::WorkersHoldingPictures()
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    return AllWorkers().holdingPictures;
}

bool CloseReadAheadDecoders()
{
    Workers& w = AllWorkers();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.closed = true;
    return w.holdingPictures == 0;
}
