// A wall monster.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class FakeWall : public Enemy {
public:
    bool flagA = false;
};

}  // namespace ossar
