// A chess rook.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Rook : public Enemy {
public:
    bool flagA = false;
};

}  // namespace ossar
