// MINSTD generators of a run and of a level, and the replay-channel draw of the shared source.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Random.h"

namespace ossar {

class RNG {
public:
    static constexpr int32_t kModulus = 2147483647;

    // A generator whose seed is folded into 1..2^31-2.
    static Ref<RNG> New(int32_t seed);
    // One MINSTD step (Schrage's method, 32-bit arithmetic).
    void Next();
    // Steps this generator and returns a child seeded from the new state.
    Ref<RNG> Split();
    // Stores the value unchanged after checking the current state.
    void SetSeed(int32_t value);

    static int32_t foldSeed(int32_t seed);
    static int32_t nextState(int32_t state);

    int32_t m_seed = 1;
};

// Saves the current seed, then draws exactly as RandomIntInRange. No replay plays in the library,
// so the channel never changes the result.
inline int32_t RandomIntInRangeReplay(int32_t lo, int32_t hi, int32_t /*channel*/) {
    return RandomIntInRangeSaved(lo, hi, false);
}
// As above with the saved-seed flag of RandomIntInRangeSaved.
inline int32_t RandomIntInRangeReplaySaved(int32_t lo, int32_t hi, bool useSavedSeed, int32_t /*channel*/) {
    return RandomIntInRangeSaved(lo, hi, useSavedSeed);
}

}  // namespace ossar
