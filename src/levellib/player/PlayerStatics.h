// The players' globals: coins, the per-frame answers of the any-player questions, the fixed
// familiars, the spell slots.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "levellib/enemies/ObjectList.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class Entity;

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
    ObjectList<Entity> fixedFamiliars;
};

PlayerStatics& playerStatics();
// Invalidates every per-frame answer (once per floor).
void ResetPlayerCaches();
void InvalidatePlayerCache(PlayerCache which);
// Empties the familiar lists; the run reset calls it so no familiar outlives its run.
void ClearFamiliarLists();

void SetCoinTotal(int32_t n);
void AddCoinTotal(int32_t n);

class Spells {
public:
    // Both spell slots "spell_none" and an empty spell map.
    static void Init();
    static std::map<String, int32_t>& spellMap();
};

}  // namespace ossar
