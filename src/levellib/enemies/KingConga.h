// The conga boss: sits on its throne while its conga lines dance.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class KingConga : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<KingConga> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    int32_t homeX = 0;
    int32_t homeY = 0;
    int32_t baseXOffset = -1;
    Ref<Sprite> throneImage;
    std::vector<Link<Enemy>> followers;
    int32_t danceFlag = 0;
    int32_t lastBeat = -1;
    int32_t danceFrame = -1;

private:
    void dance();
};

}  // namespace ossar
