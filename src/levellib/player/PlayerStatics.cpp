/*
 * Holds the single PlayerStatics object, built on first use, and the operations that reset its
 * cached answers, end the familiars and keep the highest coin total in step with the current one.
 */
#include "levellib/player/PlayerStatics.h"

#include <algorithm>

#include "levellib/enemies/LevelLists.h"
#include "levellib/player/Familiar.h"
#include "levellib/player/FamiliarFixed.h"

namespace ossar {

PlayerStatics& playerStatics() {
    static PlayerStatics statics;
    return statics;
}

void ResetPlayerCaches() {
    for (FrameCache& cache : playerStatics().caches) cache.frame = -1;
}

void InvalidatePlayerCache(PlayerCache which) {
    playerStatics().caches[static_cast<size_t>(which)].frame = -1;
}

void ClearFamiliarLists() {
    // A lamb ignores Die, so it is taken off the level lists here, or it would outlive its run.
    LevelLists& lists = levelLists();
    lists.familiars.ForEach([](const Ref<Familiar>& lamb) {
        if (!lamb->deleted) lamb->DieAsEntity();
    });
    lists.familiars.Clear();
    ObjectList<FamiliarFixed>& fixed = playerStatics().fixedFamiliars;
    // Each familiar dies before the list is cleared, since clearing first would leave none to
    // visit.
    fixed.ForEach([](const Ref<FamiliarFixed>& familiar) { familiar->Die(); });
    fixed.Clear();
}

void SetCoinTotal(int32_t n) {
    PlayerStatics& statics = playerStatics();
    statics.numCoins = n;
    statics.maxCoins = std::max(statics.maxCoins, n);
}

// Adds with wraparound and then clamps at 0: 5 coins plus -8 leaves 0, while maxCoins keeps its
// earlier peak.
void AddCoinTotal(int32_t n) {
    PlayerStatics& statics = playerStatics();
    statics.numCoins =
        std::max(static_cast<int32_t>(static_cast<uint32_t>(statics.numCoins) + static_cast<uint32_t>(n)), 0);
    statics.maxCoins = std::max(statics.maxCoins, statics.numCoins);
}

}  // namespace ossar
