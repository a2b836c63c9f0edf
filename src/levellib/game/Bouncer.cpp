#include "levellib/game/Bouncer.h"

#include "levellib/map/RNG.h"

namespace ossar {

Bouncer& Bouncer::New(float start, float second, float third, int32_t periodValue) {
    startValue = start;
    secondValue = second;
    thirdValue = third;
    period = periodValue;
    currentValue = start;
    // -period and period-1 wrap in 32 bits, so no period (INT32_MIN included) overflows.
    const uint32_t bits = static_cast<uint32_t>(periodValue);
    counter = RandomIntInRangeReplay(static_cast<int32_t>(0u - bits), static_cast<int32_t>(bits - 1u), -1);
    direction = RandomIntInRangeReplay(0, 1, -1) == 0;
    return *this;
}

}  // namespace ossar
