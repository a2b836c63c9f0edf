// One frame entry of an enemy's animation tables.
#pragma once

#include <cstdint>

namespace ossar {

struct BeatAnimationData {
    int32_t frame = 0;
    float onFraction = 0.0f;
    float offFraction = 0.0f;
    bool singleFrame = false;
};

}  // namespace ossar
