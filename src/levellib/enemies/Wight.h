// A wight.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Wight : public Enemy {
public:
    bool lurking = false;
    bool cryPlayed = false;
};

}  // namespace ossar
