#include "levellib/game/LevelEntryCalls.h"

namespace ossar {

namespace {
void noNewLevel(int32_t, int32_t, int32_t, bool, bool) {}
void noRunReset(bool, bool) {}

constexpr LevelEntryCalls kDefaults{noNewLevel, noRunReset};
constinit LevelEntryCalls calls = kDefaults;
}  // namespace

LevelEntryCalls& levelEntryCalls() { return calls; }
void ResetLevelEntryCalls() { calls = kDefaults; }

}  // namespace ossar
