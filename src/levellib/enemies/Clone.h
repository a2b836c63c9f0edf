// A clone of the player.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Clone : public Enemy {
public:
    bool CanBeLord() override { return !isLord; }
};

}  // namespace ossar
