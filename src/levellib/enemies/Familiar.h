// A player's companion creature.
#pragma once

#include <cstdint>

#include "levellib/enemies/MobileEntity.h"

namespace ossar {

class Familiar : public MobileEntity {
public:
    // The first familiar of the familiar list at exactly (x, y).
    static Ref<Familiar> GetFamiliarAt(int32_t px, int32_t py);

    Link<Entity> owner;
};

}  // namespace ossar
