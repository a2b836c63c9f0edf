/*
 * Creates a dirt mound with a particle effect and fades it out once it is no longer attached.
 * Update shakes, fades and then runs the shared entity update, in that order.
 */
#include "levellib/tiles/MoleDirt.h"

#include <algorithm>

#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/ParticleSystem.h"
#include "levellib/tiles/CrystalShards.h"

namespace ossar {

Ref<MoleDirt> MoleDirt::New(int32_t px, int32_t py) {
    Entity::New();
    x = px;
    y = py;
    sprite = Sprite::New(u"entities/mole_dirt.png");
    sprite->SetDepth(-997.0f);
    ossar::New<ParticleSystem>()->New(px, py, nullptr, 0, String());
    return self<MoleDirt>();
}

void MoleDirt::Fade() {
    if (attached) return;
    ++releaseUpdates;
    // Counting starts only after release, and a delay of 2 lets the fade begin on the third
    // update.
    if (releaseUpdates <= fadeDelay) return;
    if (fadeStep < fadeSteps) {
        const int32_t alpha = fadeSteps != 0 ? (fadeSteps - fadeStep) / fadeSteps : 0;
        if (sprite) sprite->alpha = std::clamp(static_cast<float>(alpha), 0.0f, 1.0f);
        ++fadeStep;
    } else {
        Die();
    }
}

void MoleDirt::Update() {
    if (shaking) Shake(*this, true, wobbleCountdown, wobble);
    Fade();
    // Fade may have ended the mound just before, and a deleted one must skip the shared update.
    if (!deleted) CrystalShards::UpdateShared(*this);
}

}  // namespace ossar
