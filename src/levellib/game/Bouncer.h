// A level object's bobbing value; building one draws its phase and direction.
#pragma once

#include <cstdint>

namespace ossar {

class Bouncer {
public:
    // Stores the values and draws counter in [-period, period-1] and the direction,
    // both through RandomIntInRangeReplay (two saving draws). Returns the bouncer itself.
    Bouncer& New(float start, float second, float third, int32_t period);
    Bouncer& New() { return *this; }
    void Stop() { active = false; }
    void Start() { active = true; }
    void Update() {}
    float GetVal() const { return 0.0f; }

    float startValue = 0.0f;
    float secondValue = 0.0f;
    float thirdValue = 0.0f;
    float currentValue = 0.0f;
    int32_t period = 0;
    int32_t counter = 0;
    bool direction = true;
    bool active = true;
};

}  // namespace ossar
