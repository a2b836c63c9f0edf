// A shopkeeper.
#pragma once

#include <cstdint>

#include "levellib/enemies/NPC.h"

namespace ossar {

class Shopkeeper : public NPC {
public:
    Ref<Shopkeeper> New(int32_t x, int32_t y, int32_t type, bool caged);
    void Die() override;

    bool musicStopped = false;
    bool flagA = false;
};

}  // namespace ossar
