// A beetle.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Beetle : public Enemy {
public:
    bool hanging = true;
};

}  // namespace ossar
