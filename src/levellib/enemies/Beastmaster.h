// The beastmaster.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

// Builds on NPC; its New also takes whether it is caged.
class Beastmaster : public NPC {
public:
    Ref<Beastmaster> New(int32_t x, int32_t y, int32_t level, bool caged);
};

}  // namespace ossar
