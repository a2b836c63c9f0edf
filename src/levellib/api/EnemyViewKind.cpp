/*
 * Sorts an enemy into the two classifications the level view uses, each by a chain of dynamic
 * casts. The answer rests on the enemy's dynamic type alone, so ViewKindOf can remember it per
 * type in the thread's kept storage and run the casts only for a type it has not met.
 */
#include "levellib/api/EnemyViewKind.h"

#include "levellib/api/KindsByType.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/enemies/ZombieSnake.h"
#include "levellib/runtime/ThreadStorage.h"

namespace ossar {

namespace {
EnemyViewKind::Facing FacingKind(const Enemy& enemy) {
    using Facing = EnemyViewKind::Facing;
    // The first matching cast wins and a cast also matches subclasses, so a class must be tested
    // before any base of it in this chain.
    if (dynamic_cast<const ArmoredSkeleton*>(&enemy)) return Facing::kArmoredSkeleton;
    if (dynamic_cast<const Zombie*>(&enemy)) return Facing::kZombie;
    if (dynamic_cast<const ZombieSnake*>(&enemy)) return Facing::kZombieSnake;
    if (dynamic_cast<const ZombieElectric*>(&enemy)) return Facing::kZombieElectric;
    if (dynamic_cast<const Orc*>(&enemy)) return Facing::kOrc;
    return Facing::kNone;
}

EnemyViewKind::Holder HolderKind(const Enemy& enemy) {
    using Holder = EnemyViewKind::Holder;
    if (dynamic_cast<const Gargoyle*>(&enemy)) return Holder::kGargoyle;
    if (dynamic_cast<const TrapChest*>(&enemy)) return Holder::kTrapChest;
    return Holder::kNone;
}

EnemyViewKind Classify(const Enemy& enemy) { return {FacingKind(enemy), HolderKind(enemy)}; }
}  // namespace

EnemyViewKind ViewKindOf(const Enemy& enemy) {
    auto& kinds = ThreadStorage::Kept<KindsByType<Enemy, EnemyViewKind>, struct ViewKinds>();
    return kinds.Of(enemy, Classify);
}

}  // namespace ossar
