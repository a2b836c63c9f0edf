// The final boss.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// New registers this boss as the shared final-boss reference and Die clears it before the common
// death runs.
class Bonewaltzer : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Bonewaltzer> New(int32_t x, int32_t y, int32_t level);
    void Die() override;

    Link<Entity> refA;
    Link<Entity> refB;
    // Placeholder until New stores the truncated horizontal sprite offset from the loaded
    // definition.
    int32_t baseOffset = -1;
    // The default; New lowers it to 10 at level 2.
    int32_t spellInterval = 12;
    Link<Entity> watchedObject;
    bool flagA = false;
    int32_t phase = 0;
    int32_t lastSpellBeat = -1;
    int32_t lastChooseBeat = 0;
    bool luteAnnounced = false;
    int32_t castDelay = 3;
    int32_t spellKind = 0;
    int32_t shakeCount = 3;
    float shakeOffset = 1.0f;
    int32_t minibossCount = -1;
    // Both images are created in New, so they are empty on an object that has only been
    // constructed.
    Ref<Sprite> iceBlastImage;
    Ref<Sprite> shieldImage;

private:
    void castSpells();
    void showSpell();
    void advancePhase();
};

}  // namespace ossar
