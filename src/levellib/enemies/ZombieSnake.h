// A segment of a zombie snake.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ZombieSnake : public Enemy {
public:
    Ref<ZombieSnake> New(int32_t x, int32_t y, int32_t level);

    Link<ZombieSnake> previousSegment;
    Link<ZombieSnake> nextSegment;
    int32_t direction = -1;
};

}  // namespace ossar
