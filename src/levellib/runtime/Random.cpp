#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr float kTwoPow24 = 16777216.0f;

// Constant-initialised, so reaching it takes no guard; every draw below inlines the steps.
constinit RandomState theState;

inline uint32_t stepFrom(uint32_t start) {
    uint32_t next = lcgNext(start);
    theState.randomSeed = static_cast<int32_t>(next);
    return next >> 8;
}

inline uint32_t currentStep() { return stepFrom(static_cast<uint32_t>(theState.randomSeed)); }

inline uint32_t consume() {
    const auto start = static_cast<uint32_t>(theState.savedRandomSeed != -1 ? theState.savedRandomSeed
                                                                            : theState.randomSeed);
    theState.savedRandomSeed = -1;
    return stepFrom(start);
}

inline uint32_t save() {
    theState.savedRandomSeed = theState.randomSeed;
    return currentStep();
}

inline int32_t rangeOf(uint32_t v, int32_t lo, int32_t hi) {
    const int64_t width = static_cast<int64_t>(hi) + 1 - lo;
    int64_t r = lo + ((static_cast<int64_t>(v) * width) >> 24);  // flooring shift
    r = static_cast<int64_t>(static_cast<float>(r));             // passes through single precision
    if (r < lo) return lo;
    if (r >= hi) return hi;
    return static_cast<int32_t>(r);
}

inline int32_t finish(DrawObserver::Kind kind, uint32_t v, int32_t lo, int32_t hi) {
    const int32_t result = rangeOf(v, lo, hi);
    if (DrawObserver* o = theState.observer) [[unlikely]]
        o->onDraw(kind, lo, hi, result);
    return result;
}

float fraction(uint32_t v) {
    if (DrawObserver* o = theState.observer)
        o->onDraw(DrawObserver::Kind::Fraction, 0, 0, static_cast<int32_t>(v));
    return static_cast<float>(v) / kTwoPow24;
}

inline int32_t drawSaved(int32_t lo, int32_t hi, bool useSavedSeed) {
    if (useSavedSeed) return finish(DrawObserver::Kind::Consuming, consume(), lo, hi);
    return finish(DrawObserver::Kind::Saving, save(), lo, hi);
}
}  // namespace

RandomState& randomState() { return theState; }

int32_t rangeFromDraw(uint32_t v, int32_t lo, int32_t hi) { return rangeOf(v, lo, hi); }

int32_t finishDraw(DrawObserver::Kind kind, uint32_t v, int32_t lo, int32_t hi) {
    return finish(kind, v, lo, hi);
}

uint32_t consumingStep() { return consume(); }

uint32_t savingStep() { return save(); }

int32_t RandomIntInRange(int32_t lo, int32_t hi) {
    return finish(DrawObserver::Kind::Consuming, consume(), lo, hi);
}

bool RandomBool() { return RandomIntInRange(0, 1) == 0; }

int32_t RandomIntInRangeSaved(int32_t lo, int32_t hi, bool useSavedSeed) {
    return drawSaved(lo, hi, useSavedSeed);
}

int32_t RandomIntSaved(int32_t max, bool useSavedSeed) { return drawSaved(0, max, useSavedSeed); }

bool RandomBoolSaved(bool useSavedSeed) { return drawSaved(0, 1, useSavedSeed) == 0; }

float RandomFloatInRangeSaved(float lo, float hi, bool useSavedSeed) {
    float f = fraction(useSavedSeed ? consume() : save());
    return lo + f * (hi - lo);
}

float RandomFraction() { return fraction(currentStep()); }

float RandomFloat(float range) { return fraction(currentStep()) * range; }

float RandomFloatInRange(float lo, float hi) { return lo + fraction(currentStep()) * (hi - lo); }

int32_t SeedRandom(int32_t seed) {
    theState.randomSeed = seed;
    theState.savedRandomSeed = -1;
    return seed;
}

}  // namespace ossar
