/*
 * Lists each fixed familiar on creation and looks it up there by exact position; if several share
 * a cell, the first in the list is found.
 */
#include "levellib/player/FamiliarFixed.h"

#include "levellib/player/PlayerStatics.h"

namespace ossar {

Ref<FamiliarFixed> FamiliarFixed::New() {
    Entity::New();
    Ref<FamiliarFixed> me = self<FamiliarFixed>();
    playerStatics().fixedFamiliars.Add(me);
    return me;
}

Ref<FamiliarFixed> FamiliarFixed::GetFamiliarAt(int32_t px, int32_t py) {
    return playerStatics().fixedFamiliars.FindFirst(
        [px, py](const FamiliarFixed& familiar) { return familiar.x == px && familiar.y == py; });
}

}  // namespace ossar
