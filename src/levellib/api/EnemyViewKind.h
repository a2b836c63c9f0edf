// The classes of enemy that the level view treats apart: those that keep a direction and those
// that may be listed as items.
#pragma once

#include <cstdint>

namespace ossar {

class Enemy;

struct EnemyViewKind {
    enum class Facing : uint8_t { kNone, kArmoredSkeleton, kZombie, kZombieSnake, kZombieElectric, kOrc };
    enum class Holder : uint8_t { kNone, kGargoyle, kTrapChest };

    Facing facing = Facing::kNone;
    Holder holder = Holder::kNone;
};

// The enemy's kind, by dynamic casts the first time its class is met on this thread.
EnemyViewKind ViewKindOf(const Enemy& enemy);

}  // namespace ossar
