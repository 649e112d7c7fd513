#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "archive/unzipper.h"
#include "platform/file_identity.h"
#include "surface/dib.h"
#include "viewer/picture/picture_load.h"

// The spread a render step makes: its first page, the mode and the client size. A page of -1
// is no spread.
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
// of its picture. made[k] tells whether picture k was decoded and scaled; a picture that was not
// (its read or decode failed, or memory ran short) is decoded at the turn.
struct AheadPages {
    CDIB pages[2];
    bool made[2] = {false, false};
};

// Where the worker reads the pictures of a spread: files[k] is the picture's own file, or with
// fromArchive the archive, whose entry at places[k] holds sizes[k] bytes. identities[k] is that
// file as it was when the work was handed over, before the worker read it, so that a change made
// between the read and the take is seen at the take.
struct AheadWork {
    AheadSpread spread;
    int count = 0;  // pictures of the spread: 1 or 2
    bool fromArchive = false;
    uint8_t types[2] = {0, 0};
    std::wstring files[2];
    FileIdentity identities[2];
    ZipEntryPlace places[2];
    uint32_t sizes[2] = {0, 0};
};

struct AheadState;

// Reads, decodes and scales the pictures of the spreads around the one shown on a thread of its
// own, with the render step's own calls and an archive reader of its own (a reader is not shared
// between threads), and holds them, with the spread last turned away from, for the turns onto
// them. At most two spreads are held or being made; dropping one makes the worker throw away
// what it makes for it, and nothing waits for work that is thrown away: a worker busy with it
// when the read-ahead stops is left to end by itself, holding its own state.
class PictureReadAhead {
public:
    PictureReadAhead();
    // Stops the worker; see Stop.
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // Hands work to the worker after what it has already, keeping what is held; the worker starts
    // with the first call. forward tells a spread after the one shown from one before it.
    void Queue(std::unique_ptr<AheadWork> work, bool forward);
    // Holds pages the window's thread made already (the spread just turned away from), read from
    // the files of work as they were before their bytes were read; replaces whatever is held,
    // queued or made for that spread.
    void Keep(std::unique_ptr<AheadWork> work, std::unique_ptr<AheadPages> pages, bool forward);
    void Drop();
    // The pages made for exactly this spread, when every file they were read from is as it was
    // then; null otherwise. Waits only while the worker makes this very spread, or is free to
    // start it at once. What is held or made for keep or keepToo (the spreads to read ahead
    // around this one) is kept; anything else is dropped. At most two spreads are held.
    std::unique_ptr<AheadPages> Take(const AheadSpread& spread, const AheadSpread& keep = AheadSpread(),
                                     const AheadSpread& keepToo = AheadSpread());
    // Called when a picture of the window's thread could not be decoded or scaled. When memory is
    // short, perhaps for what the read-ahead holds, drops what is held and waits, for a bounded
    // time, until no worker holds a picture; true when anything was held, so that trying again
    // may succeed. False, and nothing dropped, when memory was not short.
    bool GiveBackMemory();
    // Drops what was held and ends the worker: waits for it, for a bounded time, only when it has
    // no picture in hand; a worker inside a decode is left to end by itself. A later Queue
    // begins a new worker.
    void Stop();

    // For tests and the bench: waits until the worker has nothing left to do; whether pages of
    // a spread after the one shown are held; whether pages of this spread are held; while held
    // the worker begins nothing; whether the window's thread waits for the worker (a Take, or
    // GiveBackMemory).
    void WaitUntilIdle();
    bool Holds();
    bool Holds(const AheadSpread& spread);
    void HoldWorker(bool hold);
    bool TakeIsWaiting();
    // The spreads taken from the worker, and those taken that were kept from the window's own
    // pages, counted since the read-ahead was made.
    int taken = 0;
    int takenKept = 0;

    // For tests: while blocked, every worker of the process stops right after each decode, its
    // picture in hand, as a decoder that does not return would, until the block is lifted.
    static void BlockDecodes(bool block);
    // For tests: waits up to timeoutMs until a worker has stopped so; false when none did in time.
    static bool WaitForBlockedDecode(int timeoutMs);
    // For tests: the workers of the process that hold a picture now.
    static int WorkersHoldingPictures();

private:
    void StartWorker();
    std::shared_ptr<AheadState> state_;
    std::thread worker_;
};

// Called at exit before GDI+ is shut down: from now on no worker begins a picture. False when a
// worker holds one now, maybe inside GDI+, which must then not be shut down under it (the end of
// the process cleans up).
bool CloseReadAheadDecoders();
