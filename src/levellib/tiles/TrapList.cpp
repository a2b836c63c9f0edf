/*
 * Ranks traps by kind into four groups and sorts the list by that rank, with the kinds not named
 * here sharing the last group.
 */
#include "levellib/tiles/TrapList.h"

#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
int32_t group(const Trap& trap) {
    switch (trap.kind) {
        case kTrapFire:
            return 0;
        case kTrapBounce:
            return 1;
        case kTrapTeleport:
            return 2;
        default:
            return 3;
    }
}
}  // namespace

int32_t TrapList::Compare(const Trap& a, const Trap& b) {
    const int32_t ga = group(a);
    const int32_t gb = group(b);
    return ga < gb ? -1 : (ga > gb ? 1 : 0);
}

void TrapList::Sort(bool ascending) {
    const int32_t sign = ascending ? 1 : -1;
    // The sign reverses the groups for a descending sort; traps of equal rank keep their order
    // either way.
    StableSort([sign](const Trap& a, const Trap& b) { return Compare(a, b) * sign < 0; });
}

}  // namespace ossar
