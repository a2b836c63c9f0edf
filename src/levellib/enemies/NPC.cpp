/*
 * Unlists an NPC before the enemy's deletion, unless it is already deleted.
 */
#include "levellib/enemies/NPC.h"

#include "levellib/enemies/LevelLists.h"

namespace ossar {

void NPC::Delete() {
    if (!deleted) levelLists().npcs.RemoveAll(this);
    Enemy::Delete();
}

}  // namespace ossar
