// The shared random source: a 32-bit linear congruential generator whose upper 24 bits
// form each draw, with a saved seed that lets one draw be repeated.
#pragma once

#include <cstdint>

namespace ossar {

// Sees every draw; tests install one to log the draws of the code under test.
class DrawObserver {
public:
    enum class Kind { Consuming, Saving, Fraction };
    virtual ~DrawObserver() = default;
    // For fraction draws lo and hi are 0 and result is the 24-bit draw.
    virtual void onDraw(Kind kind, int32_t lo, int32_t hi, int32_t result) = 0;
};

struct RandomState {
    int32_t randomSeed = 1234;
    int32_t savedRandomSeed = 0;  // -1 means none pending
    DrawObserver* observer = nullptr;
};

// The one state of the worker thread.
RandomState& randomState();

constexpr uint32_t lcgNext(uint32_t state) { return state * 1664525u + 1013904223u; }

// The integer a 24-bit draw v gives for [lo, hi], clamped as the game does (lo > hi gives lo, or hi when v is
// 0).
int32_t rangeFromDraw(uint32_t v, int32_t lo, int32_t hi);

// One step from the pending saved seed (consumed) or the current seed; returns the 24-bit draw.
uint32_t consumingStep();
// Saves the current seed, then steps from it; returns the 24-bit draw.
uint32_t savingStep();
// Forms the integer of a draw and reports it to the observer.
int32_t finishDraw(DrawObserver::Kind kind, uint32_t v, int32_t lo, int32_t hi);

int32_t RandomIntInRange(int32_t lo, int32_t hi);
bool RandomBool();
int32_t RandomIntInRangeSaved(int32_t lo, int32_t hi, bool useSavedSeed);
int32_t RandomIntSaved(int32_t max, bool useSavedSeed);
bool RandomBoolSaved(bool useSavedSeed);
float RandomFloatInRangeSaved(float lo, float hi, bool useSavedSeed);
float RandomFraction();
float RandomFloat(float range);
float RandomFloatInRange(float lo, float hi);
int32_t SeedRandom(int32_t seed);

}  // namespace ossar
