// A chess knight.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Knight : public Enemy {
public:
    Link<Entity> refA;
};

}  // namespace ossar
