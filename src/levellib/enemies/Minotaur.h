// A minotaur.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Minotaur : public Enemy {
public:
    void Update() override;
    Point GetMovementDirection() override;
    void MoveSucceed(bool attacked, bool stayed) override;
    // The straight charge towards the cell within six cells, -1 when there is none.
    int32_t FindChargeDirection(int32_t px, int32_t py) const;
    // Movement operations that this kind leaves empty.
    void MoveFail() override {}
    Ref<Minotaur> New(int32_t x, int32_t y, int32_t level);

    int32_t baseHeight = 0;
    int32_t valueA = 0;
    int32_t chargeDirection = -1;
    bool alerted = false;
};

}  // namespace ossar
