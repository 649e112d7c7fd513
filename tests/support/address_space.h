#pragma once
#include <cstddef>
#include <vector>

// Where the platform can place a reservation of address space.
constexpr size_t kAllocationGranularity = 64 * 1024;

// True when a block of this many bytes of address space can be had now.
bool CanReserve(size_t bytes);

// Takes all the address space that the process can still be given but one hole of the given
// size (a multiple of kAllocationGranularity), so that while it lives no allocation larger than
// what is left in the hole can succeed; gives it all back when it ends. Nothing is committed:
// it costs address space, not memory. With a smallest block, free ranges smaller than that are
// left too, so that small allocations (Wine's own among them) still succeed and only large ones
// fail.
class AddressSpaceSqueeze {
public:
    explicit AddressSpaceSqueeze(size_t hole, size_t smallestBlock = kAllocationGranularity);
    ~AddressSpaceSqueeze();
    AddressSpaceSqueeze(const AddressSpaceSqueeze&) = delete;
    AddressSpaceSqueeze& operator=(const AddressSpaceSqueeze&) = delete;

private:
    std::vector<void*> reserved_;
};
