/*
 * Keeps the heart counts within the cap of 20 when they are reset, refilled or trimmed.
 */
#include "levellib/player/PlayerHealth.h"

#include <algorithm>

#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"

namespace ossar {

void PlayerHealth::Reset(int32_t n) {
    fragile = false;
    // With n 6 and a settings maximum of 24, maxHealth becomes 24 but currentHealth stops at 20.
    if (!runState().allZonesMode) n = std::max(n, GameData::GetPlayerMaxHealth());
    maxHealth = n;
    counterA = 0;
    counterB = 0;
    bonusHearts = 0;
    currentHealth = std::min(n, kHeartCap);
}

int32_t PlayerHealth::GetMaxWithBonus() const { return std::min(bonusHearts + maxHealth, kHeartCap); }

void PlayerHealth::RemoveBonusHearts() {
    bonusHearts = 0;
    // Without the bonus, 8 current hearts over a maximum of 6 drop to 6.
    currentHealth = std::min(currentHealth, std::min(maxHealth, kHeartCap));
}

void PlayerHealth::Refill() { currentHealth = GetMaxWithBonus(); }

void PlayerHealth::RestoreMinimum() {
    const int32_t minimum = fragile ? 1 : 4;
    currentHealth = minimum;
    maxHealth = std::max(maxHealth, minimum);
}

}  // namespace ossar
