// A monkey.
#pragma once

#include <cstdint>

#include "levellib/enemies/EnemyClamper.h"

namespace ossar {

class Monkey : public EnemyClamper {
public:
    int32_t releaseHealth = 0;
    int32_t releaseCoins = 0;
    Link<Entity> grabbedPlayer;
};

}  // namespace ossar
