// A wraith.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Wraith : public Enemy {
public:
    String wraithCrySound;
    bool lurking = false;
    bool cryPlayed = false;
};

}  // namespace ossar
