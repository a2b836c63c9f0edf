// A poltergeist.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Poltergeist : public Enemy {
public:
    void Update() override;
    void CheckAmbush();
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<Poltergeist> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    // Read a link through get() and test the result, which can be null; the same holds for refB.
    Link<Entity> refA;
    // This and the other three flags start false for a new poltergeist.
    bool teleportPending = false;
    bool teleported = false;
    Link<Entity> refB;
    bool fastAfterTeleport = false;
    bool cryPlayed = false;
    Ref<Sprite> sheetImage;
};

}  // namespace ossar
