/*
 * Stores three values and a period, then draws a starting counter and a direction.
 */
#include "levellib/host/Bouncer.h"

#include "levellib/map/RNG.h"

namespace ossar {

Bouncer& Bouncer::New(float start, float second, float third, int32_t periodValue) {
    startValue = start;
    secondValue = second;
    thirdValue = third;
    period = periodValue;
    currentValue = start;
    // For a period of 40 the bounds are -40 and 39.
    counter = RandomIntInRangeReplay(-periodValue, periodValue - 1, -1);
    direction = RandomIntInRangeReplay(0, 1, -1) == 0;
    return *this;
}

}  // namespace ossar
