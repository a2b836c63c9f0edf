// A player's companion creature.
#pragma once

#include "levellib/enemies/MobileEntity.h"

namespace ossar {

class Familiar : public MobileEntity {
public:
    Link<Entity> owner;
};

}  // namespace ossar
