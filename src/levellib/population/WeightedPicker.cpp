/*
 * Draws once below the sum of the enabled weights, then walks the enabled entries, taking each
 * weight off the draw until the rest fits inside one.
 */
#include "levellib/population/WeightedPicker.h"

#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Random.h"

namespace ossar {

int32_t WeightedPicker::Pick(bool replaySaved) const {
    GameAssert(weights.Length() == enabled.Length());
    uint32_t total = 0;
    for (int32_t i = 0; i < weights.Length(); ++i)
        if (enabled.Get(i)) total += static_cast<uint32_t>(weights.Get(i));
    GameAssert(static_cast<int32_t>(total) > 0);
    int32_t r = RandomIntInRangeSaved(0, static_cast<int32_t>(total) - 1, replaySaved);
    int32_t i = nextEnabled(0);
    // With weights 10, 20 (disabled) and 50, the total is 60; r = 10 uses up entry 0, becomes 0
    // and selects entry 2.
    while (r >= weights.Get(i)) {
        r -= weights.Get(i);
        i = nextEnabled(i + 1);
    }
    return i;
}

// The first enabled index from `from` on; running past the end is an assertion failure.
int32_t WeightedPicker::nextEnabled(int32_t from) const {
    int32_t i = from;
    for (;;) {
        GameAssert(i < weights.Length());
        if (enabled.Get(i)) return i;
        ++i;
    }
}

}  // namespace ossar
