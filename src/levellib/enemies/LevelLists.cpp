/*
 * Creates the level's single shared set of lists on first use and replaces it with an empty one on
 * reset.
 */
#include "levellib/enemies/LevelLists.h"

#include "levellib/enemies/Bell.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/NPC.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/player/Familiar.h"
#include "levellib/tiles/CrystalShards.h"
#include "levellib/tiles/Switch.h"

namespace ossar {

LevelLists& detail::makeLevelLists() {
    static LevelLists lists;
    return lists;
}

void ResetLevelLists() {
    LevelLists fresh;
    // The former contents end up in fresh and are destroyed on return, when the shared lists are
    // already empty.
    std::swap(levelLists(), fresh);
}

}  // namespace ossar
