// A dragon.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Dragon : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    // Replaces the base reaction to a successful attempt, which runs only if the override calls
    // it.
    void MoveSucceed(bool attacked, bool stayed) override;
    // Movement operations that this kind leaves empty.
    void MoveFail() override {}
    Ref<Dragon> New(int32_t x, int32_t y, int32_t level);

    Link<Entity> refA;
    // Held per dragon, so the distance can differ from one to another.
    int32_t wakeDistance = 7;
    bool flagA = false;
    int32_t fireState = 0;
    bool roared = false;
    int32_t roarBeat = 0;
    bool flagB = true;
    bool movedFlag = true;
    bool pendingFlag = false;
    Ref<Sprite> effectImage;

private:
    void breathFire();
};

}  // namespace ossar
