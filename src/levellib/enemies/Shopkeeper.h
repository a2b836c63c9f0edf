// A shopkeeper.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Shopkeeper : public NPC {
public:
    bool musicStopped = false;
    bool flagA = false;
};

}  // namespace ossar
