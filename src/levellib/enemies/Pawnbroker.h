// The pawnbroker.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

class Pawnbroker : public NPC {
public:
    Ref<Pawnbroker> New(int32_t x, int32_t y, int32_t level, bool caged);
    // Drops misc_coupon while in play, then runs NPC::Die unless already deleted.
    void Die() override;
};

}  // namespace ossar
