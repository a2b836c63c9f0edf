/*
 * Finds the first familiar in the level's shared list whose position matches both given
 * coordinates.
 */
#include "levellib/enemies/Familiar.h"

#include "levellib/enemies/LevelLists.h"

namespace ossar {

Ref<Familiar> Familiar::GetFamiliarAt(int32_t px, int32_t py) {
    return levelLists().familiars.FindFirst([px, py](const Familiar& f) { return f.x == px && f.y == py; });
}

}  // namespace ossar
