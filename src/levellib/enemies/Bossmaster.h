// The bossmaster.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

// Adds one declaration, New, to what it inherits from NPC.
class Bossmaster : public NPC {
public:
    Ref<Bossmaster> New(int32_t x, int32_t y, int32_t level, bool caged);
};

}  // namespace ossar
