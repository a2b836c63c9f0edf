#include "levellib/player/PlayerStatics.h"

#include <algorithm>

#include "levellib/enemies/Entity.h"
#include "levellib/enemies/Familiar.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameStatics.h"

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
    playerStatics().fixedFamiliars.Clear();
    levelLists().familiars.Clear();
}

void SetCoinTotal(int32_t n) {
    PlayerStatics& statics = playerStatics();
    statics.numCoins = n;
    statics.maxCoins = std::max(statics.maxCoins, n);
}

void AddCoinTotal(int32_t n) {
    PlayerStatics& statics = playerStatics();
    statics.numCoins =
        std::max(static_cast<int32_t>(static_cast<uint32_t>(statics.numCoins) + static_cast<uint32_t>(n)), 0);
    statics.maxCoins = std::max(statics.maxCoins, statics.numCoins);
}

void Spells::Init() {
    std::array<String, 2>& slots = gameStatics().spellSlots;
    slots[0] = u"spell_none";
    slots[1] = u"spell_none";
    spellMap().clear();
}

std::map<String, int32_t>& Spells::spellMap() {
    static std::map<String, int32_t> spells;
    return spells;
}

}  // namespace ossar
