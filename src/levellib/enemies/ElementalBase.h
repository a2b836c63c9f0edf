// The base of the fire and ice elementals.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ElementalBase : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    void MoveFail() override {}
};

}  // namespace ossar
