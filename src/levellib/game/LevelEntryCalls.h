// The run reset and the level entry that the game shell and the run start call, behind function
// pointers so that tests can install recorders.
#pragma once

#include <cstdint>

namespace ossar {

struct LevelEntryCalls {
    // Level::NewLevel(level, zone, playerIndex, forceLevelReset, no level object, continueRun).
    void (*newLevel)(int32_t level, int32_t zone, int32_t playerIndex, bool forceLevelReset,
                     bool continueRun);
    void (*resetRunState)(bool continueChallenge, bool clearLevelCounters);
};

LevelEntryCalls& levelEntryCalls();
void ResetLevelEntryCalls();

inline void CallNewLevel(int32_t level, int32_t zone) {
    levelEntryCalls().newLevel(level, zone, 0, false, false);
}
inline void CallResetRunState(bool continueChallenge, bool clearLevelCounters) {
    levelEntryCalls().resetRunState(continueChallenge, clearLevelCounters);
}

}  // namespace ossar
