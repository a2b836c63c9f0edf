// A banshee.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Banshee : public Enemy {
public:
    bool altFrames = false;
};

}  // namespace ossar
