// An armadillo.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Player;

class Armadillo : public Enemy {
public:
    void Update() override;
    // Starts (announce) or prepares a roll towards the player when in line within six cells.
    void CheckCharge(const Player& player, bool announce);
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Armadillo> New(int32_t x, int32_t y, int32_t level);

    int32_t rollDirection = -1;
    int32_t recoverCount = 0;
    int32_t nextRollDirection = -1;

private:
    void checkChargeOnPlayers();
};

}  // namespace ossar
