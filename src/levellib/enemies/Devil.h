// A devil.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Devil : public Enemy {
public:
    bool disguised = true;
};

}  // namespace ossar
