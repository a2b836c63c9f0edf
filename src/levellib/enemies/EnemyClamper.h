// The base of the enemies that grab a player.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class EnemyClamper : public Enemy {
public:
    // Keeps on the held player's cell and lets go of a player marked to die (or gone): the hold
    // ends and the coins become `releaseCoins`. True when it let go in this call.
    bool KeepHold(Link<Entity>& grabbed, int32_t releaseCoins);

    // The enemy holds a player.
    bool holding = false;
};

}  // namespace ossar
