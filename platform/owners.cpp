#include "platform/owners.h"

#include <atomic>

namespace {

// The picture read-ahead makes and frees surfaces on its own thread, so the counts are atomic.
std::atomic<long> ownedCounts[static_cast<int>(OwnedKind::Count)];

}  // namespace

long OwnedCount(OwnedKind kind) { return ownedCounts[static_cast<int>(kind)]; }

void CountOwned(OwnedKind kind, long change) { ownedCounts[static_cast<int>(kind)] += change; }
