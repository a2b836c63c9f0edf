// A mushroom light.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class MushroomLight : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    void MoveFail() override {}
    Ref<MushroomLight> New(int32_t x, int32_t y, int32_t level, bool neverExplodes, bool alwaysExplodes);

    bool shaking = false;
    Link<Entity> refA;
    int32_t shakeCount = 3;
    float shakeOffset = 0.7f;
    Ref<Sprite> effectImage;
    bool exploding = false;
};

}  // namespace ossar
