#include "viewer/picture/picture_read_ahead.h"

#include <objbase.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>
#include <vector>
#include <algorithm>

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
    bool forward = true;
    bool wanted = true;  // false once dropped: the worker throws away what it makes for it
    bool kept = false;   // the pages are the window's own, kept from the spread turned away from
    std::unique_ptr<AheadPages> pages;  // null when there was no memory for them
};

using Jobs = std::vector<std::unique_ptr<AheadJob>>;

// One worker's state, held by its read-ahead and by the worker, so that a worker left to end by
// itself keeps what it uses. Every field is used under the lock of AllWorkers().
struct AheadState {
    Jobs queued;  // in the order the worker makes them
    Jobs done;
    AheadJob* running = nullptr;  // the job the worker makes, while busy
    bool busy = false;     // the worker has a job, until all of it is released
    bool gated = false;    // it waits for another worker to release its picture
    bool holding = false;  // it decodes a picture or holds one
    bool stopping = false;
    bool exited = false;
    bool held = false;
    bool takeWaiting = false;
};

namespace {

bool IsFor(const AheadJob& job, const AheadSpread& spread) { return spread.page >= 0 && job.work->spread == spread; }

bool Is(const std::unique_ptr<AheadJob>& job, const AheadSpread& spread) { return IsFor(*job, spread); }

bool IsQueued(const AheadState& s, const AheadSpread& spread)
{
    for (const auto& job : s.queued)
        if (Is(job, spread)) return true;
    return false;
}

bool IsRunning(const AheadState& s, const AheadSpread& spread)
{
    return s.busy && s.running && s.running->wanted && IsFor(*s.running, spread);
}

bool IsDone(const AheadState& s, const AheadSpread& spread)
{
    for (const auto& job : s.done)
        if (Is(job, spread)) return true;
    return false;
}

bool HoldsOrMakes(const AheadState& s, const AheadSpread& spread)
{
    return IsDone(s, spread) || IsQueued(s, spread) || IsRunning(s, spread);
}

// A take waits while the worker makes this spread, or is free to start it at once; never while
// the worker waits for another worker's picture, is busy with other work or has other work first.
bool TakeWaitsFor(const AheadState& s, const AheadSpread& spread)
{
    if (IsRunning(s, spread)) return !s.gated;
    return !s.queued.empty() && Is(s.queued.front(), spread) && !s.busy;
}

// Moves every job of s that goes into dropped, to be released outside the lock; a job being made
// that goes is marked, and the worker throws its work away.
template <typename Goes>
void DropJobs(AheadState& s, Jobs& dropped, Goes goes)
{
    for (Jobs* jobs : {&s.queued, &s.done}) {
        Jobs staying;
        for (auto& job : *jobs) (goes(*job) ? dropped : staying).push_back(std::move(job));
        *jobs = std::move(staying);
    }
    if (s.running && goes(*s.running)) s.running->wanted = false;
}

// Drops every job of s that is for none of the spreads.
void DropAllBut(AheadState& s, Jobs& dropped, const AheadSpread& keep = AheadSpread(),
                const AheadSpread& keepToo = AheadSpread())
{
    DropJobs(s, dropped, [&](const AheadJob& job) { return !IsFor(job, keep) && !IsFor(job, keepToo); });
}

bool IsCurrent(const AheadState& s, const AheadJob& job) { return job.wanted && !s.stopping; }

// Only one worker of the process holds a picture at a time, so that a worker left to end by
// itself and the next one never hold two full-size pictures beside the window's own. False when
// the job was given up meanwhile.
bool BeginPicture(AheadState& s, const AheadJob& job)
{
    Workers& w = AllWorkers();
    std::unique_lock<std::mutex> lock(w.mutex);
    const auto free = [&] { return !IsCurrent(s, job) || w.closed || w.holdingPictures == 0; };
    if (!free()) {
        s.gated = true;
        w.changed.notify_all();
        w.changed.wait(lock, free);
        s.gated = false;
    }
    if (!IsCurrent(s, job) || w.closed) return false;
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

bool StillCurrent(const AheadState& s, const AheadJob& job)
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    return IsCurrent(s, job);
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
        if (!BeginPicture(s, job)) return;
        bool current = false;
        {
            CDIB picture;
            {
                CMem bytes;
                ReadBytes(work, k, archive, bytes);
                // No window: the surfaces are made for the screen, as the window's are.
                if (StillCurrent(s, job)) DecodePicture(bytes, work.types[k], nullptr, picture, resolutionDc);
            }
            StopWhileDecodesAreBlocked();
            current = StillCurrent(s, job);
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
            w.changed.wait(lock, [&] { return s.stopping || (!s.queued.empty() && !s.held); });
            if (s.stopping) break;
            std::unique_ptr<AheadJob> job = std::move(s.queued.front());
            s.queued.erase(s.queued.begin());
            s.busy = true;
            s.running = job.get();
            lock.unlock();
            if (SUCCEEDED(com) && resolution) Make(s, *job, resolution.Get(), archive);
            lock.lock();
            s.running = nullptr;
            if (IsCurrent(s, *job)) {
                s.done.push_back(std::move(job));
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

void PictureReadAhead::StartWorker()
{
    if (worker_.joinable()) return;
    try {
        worker_ = std::thread(WorkerMain, state_);
    } catch (const std::system_error&) {
        // No thread to be had: the turn decodes as it did without a read-ahead.
    }
}

void PictureReadAhead::Queue(std::unique_ptr<AheadWork> work, bool forward)
{
    Workers& w = AllWorkers();
    std::unique_ptr<AheadJob> job(new (std::nothrow) AheadJob);
    if (!job) return;
    job->work = std::move(work);
    job->forward = forward;
    Jobs unstarted;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        if (HoldsOrMakes(s, job->work->spread)) return;
        s.queued.push_back(std::move(job));
        StartWorker();
        if (!worker_.joinable()) unstarted = std::move(s.queued);
    }
    w.changed.notify_all();
}

void PictureReadAhead::Keep(std::unique_ptr<AheadWork> work, std::unique_ptr<AheadPages> pages, bool forward)
{
    Workers& w = AllWorkers();
    std::unique_ptr<AheadJob> job(new (std::nothrow) AheadJob);
    if (!job) return;
    job->work = std::move(work);
    job->pages = std::move(pages);
    job->forward = forward;
    job->kept = true;
    Jobs dropped;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        const AheadSpread spread = job->work->spread;
        // Whatever else is held or made for that spread goes: these pages are made already.
        DropJobs(s, dropped, [&](const AheadJob& other) { return IsFor(other, spread); });
        s.done.push_back(std::move(job));
    }
    w.changed.notify_all();
}

void PictureReadAhead::Drop()
{
    Workers& w = AllWorkers();
    Jobs dropped;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        DropAllBut(*state_, dropped);
    }
    w.changed.notify_all();
}

std::unique_ptr<AheadPages> PictureReadAhead::Take(const AheadSpread& spread, const AheadSpread& keep,
                                                   const AheadSpread& keepToo)
{
    Workers& w = AllWorkers();
    std::unique_ptr<AheadJob> job;
    Jobs dropped;
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        if (TakeWaitsFor(s, spread)) {
            s.takeWaiting = true;
            w.changed.notify_all();
            w.changed.wait(lock, [&] { return !TakeWaitsFor(s, spread); });
            s.takeWaiting = false;
        }
        for (auto& done : s.done)
            if (Is(done, spread)) job = std::move(done);
        if (job) s.done.erase(std::remove(s.done.begin(), s.done.end(), nullptr), s.done.end());
        DropAllBut(s, dropped, keep, keepToo);
    }
    w.changed.notify_all();
    if (!job || !job->pages) return nullptr;
    // A file that changed since its bytes were read shows what it holds now: the turn decodes.
    const AheadWork& work = *job->work;
    for (int k = 0; k < work.count; ++k)
        if (IdentityOfFile(work.files[k].c_str()) != work.identities[k]) return nullptr;
    ++(job->kept ? takenKept : taken);
    return std::move(job->pages);
}

bool PictureReadAhead::GiveBackMemory()
{
    if (!MemoryIsShort()) return false;
    Workers& w = AllWorkers();
    Jobs dropped;
    bool held = false;
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        held = !s.queued.empty() || !s.done.empty() || s.busy || w.holdingPictures > 0;
        DropAllBut(s, dropped);
        const auto givenBack = [&] { return w.holdingPictures == 0 && !s.busy; };
        if (!givenBack()) {
            s.takeWaiting = true;
            w.changed.notify_all();
            // The dropped pages go while the worker is waited for.
            lock.unlock();
            dropped.clear();
            lock.lock();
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
    Jobs dropped;
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        AheadState& s = *state_;
        s.stopping = true;
        DropAllBut(s, dropped);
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
    w.changed.wait(lock, [&] { return !s.busy && (s.queued.empty() || s.held || !running); });
}

bool PictureReadAhead::Holds()
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    for (const auto& job : state_->done)
        if (job->forward) return true;
    return false;
}

bool PictureReadAhead::Holds(const AheadSpread& spread)
{
    std::lock_guard<std::mutex> lock(AllWorkers().mutex);
    return IsDone(*state_, spread);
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
