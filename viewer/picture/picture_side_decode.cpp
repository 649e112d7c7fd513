#include "viewer/picture/picture_side_decode.h"

#include <objbase.h>

#include <new>
#include <system_error>
#include <utility>

#include "platform/owners.h"
#include "viewer/picture/picture_decode.h"
#include "viewer/picture/picture_pages.h"

struct SideDecodeState {
    std::unique_ptr<AheadWork> work;
    int k = 0;
    std::unique_ptr<CDIB> page;
};

namespace {

void MakeSide(SideDecodeState& s)
{
    // Its own apartment, multithreaded as the read-ahead's worker: it pumps no messages.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(com)) return;
    {
        const AheadWork& work = *s.work;
        const MemoryDc resolution(CreateCompatibleDC(nullptr));
        CDIB picture;
        if (resolution) {
            CMem bytes;
            if (work.fromArchive) {
                // A reader of its own: the window's is not shared between threads.
                Unzipper archive;
                if (archive.Open(work.files[s.k].c_str()))
                    ReadArchiveEntry(&archive, work.places[s.k], work.sizes[s.k], bytes);
            } else {
                ReadWholeFile(work.files[s.k], bytes);
            }
            DecodePicture(bytes, work.types[s.k], nullptr, picture, resolution.Get());
        }
        std::unique_ptr<CDIB> page(new (std::nothrow) CDIB);
        if (page && Shows(picture) &&
            ScaleIntoHalf(picture, nullptr, work.spread.clientWidth, work.spread.clientHeight, *page) && page->bits)
            s.page = std::move(page);
    }
    CoUninitialize();
}

}  // namespace

SideDecode::~SideDecode()
{
    if (thread_.joinable()) thread_.join();
}

bool SideDecode::Worthwhile()
{
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.dwNumberOfProcessors >= 2;
}

bool SideDecode::Start(std::unique_ptr<AheadWork> work, int k)
{
    state_.reset(new (std::nothrow) SideDecodeState);
    if (!state_) return false;
    state_->work = std::move(work);
    state_->k = k;
    try {
        thread_ = std::thread([state = state_] { MakeSide(*state); });
    } catch (const std::system_error&) {
        state_.reset();
        return false;
    }
    return true;
}

std::unique_ptr<CDIB> SideDecode::Finish()
{
    if (!thread_.joinable()) return nullptr;
    thread_.join();
    return std::move(state_->page);
}
