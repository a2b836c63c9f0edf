#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr float kTwoPow24 = 16777216.0f;

uint32_t stepFrom(uint32_t start) {
    uint32_t next = lcgNext(start);
    randomState().randomSeed = static_cast<int32_t>(next);
    return next >> 8;
}

uint32_t currentStep() { return stepFrom(static_cast<uint32_t>(randomState().randomSeed)); }

float fraction(uint32_t v) {
    if (DrawObserver* o = randomState().observer)
        o->onDraw(DrawObserver::Kind::Fraction, 0, 0, static_cast<int32_t>(v));
    return static_cast<float>(v) / kTwoPow24;
}

int32_t drawSaved(int32_t lo, int32_t hi, bool useSavedSeed) {
    if (useSavedSeed) return finishDraw(DrawObserver::Kind::Consuming, consumingStep(), lo, hi);
    return finishDraw(DrawObserver::Kind::Saving, savingStep(), lo, hi);
}
}  // namespace

RandomState& randomState() {
    static RandomState state;
    return state;
}

int32_t rangeFromDraw(uint32_t v, int32_t lo, int32_t hi) {
    const int64_t width = static_cast<int64_t>(hi) + 1 - lo;
    int64_t r = lo + ((static_cast<int64_t>(v) * width) >> 24);  // flooring shift
    r = static_cast<int64_t>(static_cast<float>(r));             // passes through single precision
    if (r < lo) return lo;
    if (r >= hi) return hi;
    return static_cast<int32_t>(r);
}

int32_t finishDraw(DrawObserver::Kind kind, uint32_t v, int32_t lo, int32_t hi) {
    int32_t result = rangeFromDraw(v, lo, hi);
    if (DrawObserver* o = randomState().observer) o->onDraw(kind, lo, hi, result);
    return result;
}

uint32_t consumingStep() {
    RandomState& st = randomState();
    uint32_t start = static_cast<uint32_t>(st.savedRandomSeed != -1 ? st.savedRandomSeed : st.randomSeed);
    st.savedRandomSeed = -1;
    return stepFrom(start);
}

uint32_t savingStep() {
    RandomState& st = randomState();
    st.savedRandomSeed = st.randomSeed;
    return currentStep();
}

int32_t RandomIntInRange(int32_t lo, int32_t hi) { return drawSaved(lo, hi, true); }

bool RandomBool() { return RandomIntInRange(0, 1) == 0; }

int32_t RandomIntInRangeSaved(int32_t lo, int32_t hi, bool useSavedSeed) {
    return drawSaved(lo, hi, useSavedSeed);
}

int32_t RandomIntSaved(int32_t max, bool useSavedSeed) { return drawSaved(0, max, useSavedSeed); }

bool RandomBoolSaved(bool useSavedSeed) { return drawSaved(0, 1, useSavedSeed) == 0; }

float RandomFloatInRangeSaved(float lo, float hi, bool useSavedSeed) {
    float f = fraction(useSavedSeed ? consumingStep() : savingStep());
    return lo + f * (hi - lo);
}

float RandomFraction() { return fraction(currentStep()); }

float RandomFloat(float range) { return fraction(currentStep()) * range; }

float RandomFloatInRange(float lo, float hi) { return lo + fraction(currentStep()) * (hi - lo); }

int32_t SeedRandom(int32_t seed) {
    randomState().randomSeed = seed;
    randomState().savedRandomSeed = -1;
    return seed;
}

}  // namespace ossar
