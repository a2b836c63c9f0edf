// A tentacle of the octopus boss.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Tentacle : public Enemy {
public:
    // This kind's per-frame update does nothing, not even the common enemy update.
    void Update() override {}
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Tentacle> New(int32_t x, int32_t y, int32_t level);

    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t valueC = -1;
    Link<Entity> refA;
    int32_t valueD = 0;
    int32_t valueE = 0;
    Link<Entity> refB;
    int32_t valueF = -1;
    int32_t homeX = 0;
    int32_t homeY = 0;
    int32_t xOffset = 0;
    Ref<Sprite> tellImage;
    int32_t cellX = 0;
    int32_t cellY = 0;
    Link<Enemy> octopus;
    int32_t number = 0;
};

}  // namespace ossar
