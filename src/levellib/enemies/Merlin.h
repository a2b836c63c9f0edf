// Merlin.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

// An NPC kind that adds nothing but its own construction, caged or free.
class Merlin : public NPC {
public:
    Ref<Merlin> New(int32_t x, int32_t y, int32_t level, bool caged);
};

}  // namespace ossar
