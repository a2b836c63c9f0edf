// The weaponmaster.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Weaponmaster : public NPC {
public:
    // Registers the NPC and marks it so; the position is not used, so it stays at (0, 0).
    Ref<Weaponmaster> New(int32_t, int32_t, int32_t, bool) {
        Enemy::New();
        isNPC = true;
        return self<Weaponmaster>();
    }
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
};

}  // namespace ossar
