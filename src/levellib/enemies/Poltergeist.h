// A poltergeist.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Poltergeist : public Enemy {
public:
    Link<Entity> refA;
    bool lurking = false;
    bool teleportPending = false;
    bool teleported = false;
    Link<Entity> refB;
    bool fastAfterTeleport = false;
    bool cryPlayed = false;
};

}  // namespace ossar
