// A player's hearts.
#pragma once

#include <cstdint>

namespace ossar {

class PlayerHealth {
public:
    static constexpr int32_t kHeartCap = 20;

    // Starting hearts: n, raised to the settings maximum unless the all-zones mode is on.
    void Reset(int32_t n);
    int32_t GetMaxWithBonus() const;
    void RemoveBonusHearts();
    void Refill();
    void RestoreMinimum();

    // Game operations that do nothing here.
    void Damage(int32_t) {}
    void GainBonusHeart() {}
    void GainCursedHearts(int32_t) {}
    void GainHearts(int32_t, bool) {}
    int32_t Get() const { return 0; }
    void Heal(int32_t, bool) {}
    void ResetFragile() {}

    int32_t bonusHearts = 0;
    int32_t maxHealth = 4;
    int32_t currentHealth = 4;
    bool fragile = false;
    int32_t counterA = 0;
    int32_t counterB = 0;
};

}  // namespace ossar
