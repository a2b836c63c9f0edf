// The weaponmaster.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Weaponmaster : public NPC {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
};

}  // namespace ossar
