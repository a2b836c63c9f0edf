// A segment of a zombie snake.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class ZombieSnake : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<ZombieSnake> New(int32_t x, int32_t y, int32_t level);

    Link<ZombieSnake> previousSegment;
    Link<ZombieSnake> nextSegment;
    int32_t direction = -1;

private:
    int32_t frameBase() const;
};

}  // namespace ossar
