// The diamond dealer.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class DiamondDealer : public NPC {
public:
    // Registers the NPC and marks it so; the position is not used, so it stays at (0, 0).
    Ref<DiamondDealer> New(int32_t, int32_t, int32_t, bool) {
        Enemy::New();
        isNPC = true;
        return self<DiamondDealer>();
    }
};

}  // namespace ossar
