// The shared random source: a 32-bit linear congruential generator whose upper 24 bits form each
// draw, with a saved seed that lets one draw be repeated. The draws are inline: generation makes
// hundreds of thousands of them per floor, most with constant ranges the compiler folds.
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

namespace random_detail {
// Constant-initialised, so reaching it takes no guard.
extern constinit RandomState theState;
// Reports a draw to the installed observer; kept out of line, off the draws' path.
void report(DrawObserver::Kind kind, int32_t lo, int32_t hi, int32_t result);
}  // namespace random_detail

// The one state of the worker thread.
inline RandomState& randomState() { return random_detail::theState; }

constexpr uint32_t lcgNext(uint32_t state) { return state * 1664525u + 1013904223u; }

// The state `steps` steps after `state`, without making them: the step is an affine map, and the
// map of 2^k steps is the previous one applied twice.
constexpr uint32_t lcgJump(uint32_t state, uint64_t steps) {
    uint32_t mul = 1664525u;
    uint32_t add = 1013904223u;
    while (steps != 0) {
        if (steps & 1u) state = state * mul + add;
        add = add * (mul + 1u);
        mul *= mul;
        steps >>= 1;
    }
    return state;
}

// The map of a number of generator steps, state * mul + add: applied to several states, none waits
// on another's multiplication.
struct LcgSteps {
    uint32_t mul = 1;
    uint32_t add = 0;
    constexpr uint32_t operator()(uint32_t state) const { return state * mul + add; }
};

// The map of `steps` steps, read off lcgJump.
constexpr LcgSteps lcgStepsOf(uint64_t steps) {
    const uint32_t add = lcgJump(0u, steps);
    return {lcgJump(1u, steps) - add, add};
}

// The integer a 24-bit draw v gives for [lo, hi], clamped as the game does (lo > hi gives lo, or hi when v is
// 0).
inline int32_t rangeFromDraw(uint32_t v, int32_t lo, int32_t hi) {
    const int64_t width = static_cast<int64_t>(hi) + 1 - lo;
    int64_t r = lo + ((static_cast<int64_t>(v) * width) >> 24);  // flooring shift
    // With lo <= hi the value lies in [lo, hi]; within +-2^24 single precision holds it exactly and
    // no clamp applies. Constant ranges fold to this.
    constexpr int32_t kExactInFloat = 1 << 24;
    if (lo <= hi && lo >= -kExactInFloat && hi <= kExactInFloat) return static_cast<int32_t>(r);
    r = static_cast<int64_t>(static_cast<float>(r));  // passes through single precision
    if (r < lo) return lo;
    if (r >= hi) return hi;
    return static_cast<int32_t>(r);
}

// One step from the current seed; returns the 24-bit draw.
inline uint32_t currentStep() {
    RandomState& s = randomState();
    const uint32_t next = lcgNext(static_cast<uint32_t>(s.randomSeed));
    s.randomSeed = static_cast<int32_t>(next);
    return next >> 8;
}

// One step from the pending saved seed (consumed) or the current seed; returns the 24-bit draw.
inline uint32_t consumingStep() {
    RandomState& s = randomState();
    if (s.savedRandomSeed != -1) s.randomSeed = s.savedRandomSeed;
    s.savedRandomSeed = -1;
    return currentStep();
}

// `count` consuming draws without forming them: the generator jumps as far.
inline void skipConsumingDraws(uint64_t count) {
    if (count == 0) return;
    consumingStep();
    RandomState& s = randomState();
    s.randomSeed = static_cast<int32_t>(lcgJump(static_cast<uint32_t>(s.randomSeed), count - 1));
}

// Saves the current seed, then steps from it; returns the 24-bit draw.
inline uint32_t savingStep() {
    RandomState& s = randomState();
    s.savedRandomSeed = s.randomSeed;
    return currentStep();
}

// Forms the integer of a draw and reports it to the observer.
inline int32_t finishDraw(DrawObserver::Kind kind, uint32_t v, int32_t lo, int32_t hi) {
    const int32_t result = rangeFromDraw(v, lo, hi);
    if (randomState().observer) [[unlikely]]
        random_detail::report(kind, lo, hi, result);
    return result;
}

// A 24-bit draw as a fraction in [0, 1), reported to the observer.
inline float fractionOfDraw(uint32_t v) {
    if (randomState().observer) [[unlikely]]
        random_detail::report(DrawObserver::Kind::Fraction, 0, 0, static_cast<int32_t>(v));
    return static_cast<float>(v) / 16777216.0f;
}

inline int32_t RandomIntInRange(int32_t lo, int32_t hi) {
    return finishDraw(DrawObserver::Kind::Consuming, consumingStep(), lo, hi);
}
inline bool RandomBool() { return RandomIntInRange(0, 1) == 0; }
inline int32_t RandomIntInRangeSaved(int32_t lo, int32_t hi, bool useSavedSeed) {
    if (useSavedSeed) return finishDraw(DrawObserver::Kind::Consuming, consumingStep(), lo, hi);
    return finishDraw(DrawObserver::Kind::Saving, savingStep(), lo, hi);
}
inline int32_t RandomIntSaved(int32_t max, bool useSavedSeed) {
    return RandomIntInRangeSaved(0, max, useSavedSeed);
}
inline bool RandomBoolSaved(bool useSavedSeed) { return RandomIntInRangeSaved(0, 1, useSavedSeed) == 0; }
inline float RandomFloatInRangeSaved(float lo, float hi, bool useSavedSeed) {
    const float f = fractionOfDraw(useSavedSeed ? consumingStep() : savingStep());
    return lo + f * (hi - lo);
}
inline float RandomFraction() { return fractionOfDraw(currentStep()); }
inline float RandomFloat(float range) { return fractionOfDraw(currentStep()) * range; }
inline float RandomFloatInRange(float lo, float hi) { return lo + fractionOfDraw(currentStep()) * (hi - lo); }

// Consuming draws, RandomIntInRange's, made on a copy of the state that is written back when the
// run ends (or before the observer is told of a draw): for a tight loop of many draws. Nothing
// else may draw while a run is open.
class DrawRun {
public:
    DrawRun()
        : seed_(static_cast<uint32_t>(randomState().randomSeed)), saved_(randomState().savedRandomSeed) {}
    ~DrawRun() { writeBack(); }
    DrawRun(const DrawRun&) = delete;
    DrawRun& operator=(const DrawRun&) = delete;

    // Inline: a run's state then stays in a register through the caller's loop.
    [[gnu::always_inline]] int32_t IntInRange(int32_t lo, int32_t hi) {
        step();
        const int32_t result = rangeFromDraw(seed_ >> 8, lo, hi);
        if (randomState().observer) [[unlikely]]
            tell(lo, hi, result);
        return result;
    }
    // IntInRange's step when the caller needs no value: the value is formed only for an observer.
    void Skip(int32_t lo, int32_t hi) {
        step();
        if (randomState().observer) [[unlikely]]
            tell(lo, hi, rangeFromDraw(seed_ >> 8, lo, hi));
    }

private:
    // One consuming step: from the pending saved seed, if any, else from the current one.
    void step() {
        if (saved_ != -1) seed_ = static_cast<uint32_t>(saved_);
        saved_ = -1;
        seed_ = lcgNext(seed_);
    }
    void tell(int32_t lo, int32_t hi, int32_t result) const {
        writeBack();
        random_detail::report(DrawObserver::Kind::Consuming, lo, hi, result);
    }
    void writeBack() const {
        randomState().randomSeed = static_cast<int32_t>(seed_);
        randomState().savedRandomSeed = saved_;
    }

    uint32_t seed_;
    int32_t saved_;
};

inline int32_t SeedRandom(int32_t seed) {
    randomState().randomSeed = seed;
    randomState().savedRandomSeed = -1;
    return seed;
}

}  // namespace ossar
