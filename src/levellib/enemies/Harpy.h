// A harpy.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Harpy : public Enemy {
public:
    bool CanBeLord() override { return false; }
};

}  // namespace ossar
