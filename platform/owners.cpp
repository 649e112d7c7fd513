#include "platform/owners.h"

namespace {

long ownedCounts[static_cast<int>(OwnedKind::Count)];

}  // namespace

long OwnedCount(OwnedKind kind) { return ownedCounts[static_cast<int>(kind)]; }

void CountOwned(OwnedKind kind, long change) { ownedCounts[static_cast<int>(kind)] += change; }
