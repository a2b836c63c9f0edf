// A tar monster.
#pragma once

#include <cstdint>

#include "levellib/enemies/EnemyClamper.h"

namespace ossar {

// A clamping enemy that New leaves dormant, with its starting cell kept in homeX and homeY.
class TarMonster : public EnemyClamper {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    int32_t PerformMovement(int32_t, int32_t) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    Ref<TarMonster> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    Link<Entity> refA;
    int32_t homeX = 0;
    int32_t homeY = 0;
    // Copied from coinsToDrop at the end of New, after InitEnemyFromXML has run.
    int32_t releaseCoins = 0;
    Link<Entity> grabbedPlayer;
    Ref<Sprite> sheetImage;
};

}  // namespace ossar
