// The players' globals: coins, the per-frame answers of the any-player questions, the fixed
// familiars.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/enemies/ObjectList.h"

namespace ossar {

class FamiliarFixed;

// One answer per game frame: valid while `frame` equals the frame counter; -1 invalidates.
struct FrameCache {
    int32_t frame = -1;
    bool answer = false;
};

enum class PlayerCache {
    Telepathy,
    GlassTorch,
    NazarCharm,
    WallTorch,
    Monocle,
    RingOfShadows,
    Luck,
    Map,
    Compass,
    Count
};

struct PlayerStatics {
    int32_t localPlayerIndex = 0;
    int32_t numCoins = 0;
    int32_t maxCoins = 0;
    int32_t numDiamonds = 0;
    bool soulCharmMode = false;
    int32_t sequenceCounter = 0;
    std::array<FrameCache, static_cast<size_t>(PlayerCache::Count)> caches{};
    // Familiars that stay on their square (soul familiars and the like), in order of making.
    ObjectList<FamiliarFixed> fixedFamiliars;
};

PlayerStatics& playerStatics();
// Invalidates every per-frame answer (once per floor).
void ResetPlayerCaches();
void InvalidatePlayerCache(PlayerCache which);
// Kills every familiar still registered and empties both familiar lists; the run reset calls
// it so no familiar outlives its run.
void ClearFamiliarLists();

void SetCoinTotal(int32_t n);
void AddCoinTotal(int32_t n);

}  // namespace ossar
