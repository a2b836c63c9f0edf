// A tar monster.
#pragma once

#include <cstdint>

#include "levellib/enemies/EnemyClamper.h"

namespace ossar {

class TarMonster : public EnemyClamper {
public:
    Link<Entity> refA;
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t releaseCoins = 0;
    Link<Entity> grabbedPlayer;
};

}  // namespace ossar
