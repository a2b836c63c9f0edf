// The bat miniboss.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class BatMiniboss : public Enemy {
public:
    bool cryPlayed = false;
};

}  // namespace ossar
