// A goblin bomber.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class GoblinBomber : public Enemy {
public:
    bool flagA = true;
};

}  // namespace ossar
