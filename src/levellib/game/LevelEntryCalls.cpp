#include "levellib/game/LevelEntryCalls.h"

#include "levellib/game/RunState.h"

namespace ossar {

namespace {
void noNewLevel(int32_t, int32_t, int32_t, bool, bool) {}

constexpr LevelEntryCalls kDefaults{noNewLevel, ResetRunState};
constinit LevelEntryCalls calls = kDefaults;
}  // namespace

LevelEntryCalls& levelEntryCalls() { return calls; }
void ResetLevelEntryCalls() { calls = kDefaults; }

}  // namespace ossar
