/*
 * Holds the replaceable function pointers for level entry and run reset, which start as the real
 * functions and return to them on reset.
 */
#include "levellib/game/LevelEntryCalls.h"

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
void newLevel(int32_t level, int32_t zone, int32_t playerIndex, bool forceLevelReset, bool continueRun) {
    Level::NewLevel(level, zone, playerIndex, forceLevelReset, nullptr, continueRun);
}

constexpr LevelEntryCalls kDefaults{newLevel, ResetRunState};
// Constant initialisation fills the pointers before any static constructor runs.
constinit LevelEntryCalls calls = kDefaults;
}  // namespace

LevelEntryCalls& levelEntryCalls() { return calls; }
void ResetLevelEntryCalls() { calls = kDefaults; }

}  // namespace ossar
