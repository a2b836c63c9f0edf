// An ogre.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Keeps its images and club state itself; the movement hooks give (0, 0) and ignore how a move
// ended.
class Ogre : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Ogre> New(int32_t x, int32_t y, int32_t level);

    bool CanBeLord() override { return false; }

    // This and the three images below are null until assigned.
    Ref<Sprite> idleImage;
    Ref<Sprite> sideImage;
    Ref<Sprite> downImage;
    Ref<Sprite> upImage;
    // Starts at -1, as clubDirection does, with clubbing off and the count at 0.
    int32_t facing = -1;
    bool clubbing = false;
    int32_t clubDirection = -1;
    int32_t clubCount = 0;

private:
    void showFacing();
    void show(const Ref<Sprite>& image, int32_t frame);
};

}  // namespace ossar
