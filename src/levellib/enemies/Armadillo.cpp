// The armadillo's per-frame update: its roll frames, and the charge check while it lies idle.
#include "levellib/enemies/Armadillo.h"

#include <cmath>

#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/GameStatics.h"
#include "levellib/player/Player.h"

namespace ossar {

namespace {
constexpr int32_t kIdle = -1;

int32_t rollFrameBase(int32_t direction, int32_t level) {
    if (direction >= 4 && level != 3) return 7;
    if (direction >= 6) return 11;
    if (direction >= 4) return 15;
    return direction == 0 || direction == 2 ? 7 : 3;
}

// The frame within the roll: one step every second frame, over four.
int32_t rollFrameStep() { return static_cast<int32_t>(std::floor((gameStatics().frameCounter % 8) * 0.5)); }
}  // namespace

void Armadillo::Update() {
    const bool rolling = rollDirection >= 0 && rollDirection <= 7;
    FaceMove(*this, rolling);
    if (rolling) {
        frameOverride = rollFrameBase(rollDirection, level) + rollFrameStep();
    } else if (rollDirection == kIdle && recoverCount <= 0) {
        frameOverride = -1;
        if (nextRollDirection == kIdle && awake) checkChargeOnPlayers();
    }
    Enemy::Update();
}

// The closest player first; with two or more players also the first of the list, or the second
// when the closest is the first.
void Armadillo::checkChargeOnPlayers() {
    Player* closest = ClosestPlayerTo(x, y);
    if (closest) CheckCharge(*closest, false);
    if (gameStatics().numPlayers < 2) return;
    Player* other = closest == PlayerAt(0) ? PlayerAt(1) : PlayerAt(0);
    if (other) CheckCharge(*other, false);
}

}  // namespace ossar
