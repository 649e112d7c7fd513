#include "tests/support/address_space.h"

#include <windows.h>

bool CanReserve(size_t bytes)
{
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
    if (block) VirtualFree(block, 0, MEM_RELEASE);
    return block != nullptr;
}

AddressSpaceSqueeze::AddressSpaceSqueeze(size_t hole, size_t smallestBlock)
{
    // The list is made first, so that it never takes from the space being squeezed. Wine shows
    // the space it still has to give as reserved, so the space is taken by asking for it, in
    // blocks that halve until not even the smallest can be had.
    reserved_.reserve(16384);
    void* kept = VirtualAlloc(nullptr, hole, MEM_RESERVE, PAGE_NOACCESS);
    for (size_t block = size_t(1) << 30; block >= smallestBlock; block /= 2) {
        while (reserved_.size() < reserved_.capacity()) {
            void* taken = VirtualAlloc(nullptr, block, MEM_RESERVE, PAGE_NOACCESS);
            if (!taken) break;
            reserved_.push_back(taken);
        }
    }
    if (kept) VirtualFree(kept, 0, MEM_RELEASE);
}

AddressSpaceSqueeze::~AddressSpaceSqueeze()
{
    for (void* block : reserved_) VirtualFree(block, 0, MEM_RELEASE);
}
