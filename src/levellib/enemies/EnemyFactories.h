// Enemies made from a type id, a side of the zone-3 line, a miniboss shape, or at random. Each
// returns the new enemy, already registered; the factories draw only where they say so.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"

namespace ossar {

class Enemy;
class Gargoyle;

// Never null: an id that no table lists gives a level-1 slime.
Ref<Enemy> MakeEnemyByType(int32_t x, int32_t y, int32_t typeId);
// Null for ids outside the zone 1 to 4 table (no allocation, no draw).
Ref<Enemy> MakeEnemyLowIds(int32_t x, int32_t y, int32_t typeId);
// Null for ids outside the table of minibosses, shopkeepers, zone 5 and chess pieces.
Ref<Enemy> MakeEnemyHighIds(int32_t x, int32_t y, int32_t typeId);

// The hot side of the zone-3 line gives the first id, the cold side the second.
Ref<Enemy> MakeEnemy205Or206BySide(int32_t x, int32_t y);
Ref<Enemy> MakeEnemy209Or210BySide(int32_t x, int32_t y);
Ref<Enemy> MakeEnemy211Or213BySide(int32_t x, int32_t y);
// A fire slime (5) on the hot side, an ice slime (4) on the cold side.
Ref<Enemy> MakeSlime(int32_t x, int32_t y);
// One draw: 0 gives a trap cauldron, 1..20 a cauldron.
Ref<Enemy> MakeCauldron(int32_t x, int32_t y);
// One draw for the kind, one more for the level where the kind's level varies.
Ref<Enemy> MakeRandomEnemy(int32_t x, int32_t y);
// A miniboss of the shape (a miniboss id), its level by floor, depth, zone and parameters.
Ref<Enemy> PlaceMinibossOfShapeAt(int32_t shape, int32_t x, int32_t y);
// A gargoyle of a drawn type 1..5 (drawn first, always); null when the cell is refused.
Ref<Gargoyle> PlaceGargoyleAt(int32_t x, int32_t y);
// Null when something solid, an exit, a trap or liquid is on the cell.
Ref<Gargoyle> PlaceGargoyleOfTypeAt(int32_t x, int32_t y, int32_t type);

}  // namespace ossar
