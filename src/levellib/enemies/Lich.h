// A lich.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Lich : public Enemy {
public:
    Link<Entity> refA;
};

}  // namespace ossar
