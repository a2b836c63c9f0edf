/*
 * Starts a run from the request's seed text and builds the wanted floor. A request for the first
 * floor needs one level call, with the parameters applied before it. Later floors need two: a run
 * start, then a step from the floor before the wanted one, with the parameters applied and the
 * whole-run generator advanced in between.
 */
#include "levellib/api/RunStart.h"

#include "levellib/api/GenerationParameters.h"
#include "levellib/game/Controller.h"
#include "levellib/game/LevelEntryCalls.h"
#include "levellib/game/RunState.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/Print.h"

namespace ossar {

namespace {
constexpr int32_t kRunStartCode = -10;
constexpr int32_t kNextFloorCode = -3;

// The floor after the first is built after the run start; its run state must not depend on
// the request before: the run start reads the run flags and the item counts.
void prepareRunStart(const OssarLevel_GenerationParameters& params, RunState& run) {
    run.runFlags = params.runFlags;
    run.itemRunCounts.clear();
}

void skipToFloor(int32_t floorsToSkip) {
    const Ref<RNG>& rng = runState().wholeRunRNG;
    // Without the generator the skip is dropped with a warning, and the caller still builds the
    // floor.
    if (!rng) {
        PrintMessage("Warning: wholeRunRNG is null; cannot skip to desired floor");
        return;
    }
    // One draw is discarded per skipped floor; a count of zero discards none.
    for (int32_t i = 0; i < floorsToSkip; ++i) rng->Next();
}
}  // namespace

void StartRunAtFloor(const OssarLevel_GenerationParameters& params) {
    if (!ReturnFocusToGameController()) return;
    const int32_t zone = params.zone;
    const int32_t floor = params.floor;
    // Flag 0x4 plays the zones in reverse: zone 2 is played as 4, zone 1 as 5.
    const int32_t zonePlayed = (params.runFlags & 0x4) != 0 ? 6 - zone : zone;
    const int32_t floorIndex = FloorIndexInRun(zone, floor);
    RunState& run = runState();
    run.runSeedText = widen(params.seedText ? params.seedText : "");
    CallResetRunState(false, false);
    // Zone 1 floor 1 has index 0, so the run start itself builds the wanted floor and must already
    // see the parameters.
    if (floorIndex <= 0) {
        ApplyGenerationParameters(params, run);
        CallNewLevel(kRunStartCode, 1);
        return;
    }
    prepareRunStart(params, run);
    CallNewLevel(kRunStartCode, 1);
    // Applied after the run start, so that floor neither sees these values nor overwrites them.
    ApplyGenerationParameters(params, run);
    // The run start stands for the first floor. Zone 3 floor 2 has index 9, so 8 draws are
    // skipped.
    skipToFloor(floorIndex - 1);
    int32_t depth = zone;
    int32_t level = floor;
    PreviousFloor(depth, level);
    // The zone is the one played, while depth and level name the floor before: zone 2 floor 1 with
    // flag 0x4 gives zone 4, depth 1, level 4.
    run.currentZone = zonePlayed;
    run.currentDepth = depth;
    run.currentLevel = level;
    CallNewLevel(kNextFloorCode, zonePlayed);
}

void StartRunAtFirstFloor() { CallNewLevel(kRunStartCode, 1); }

// Four floors to a zone: zone 2 floor 1 gives 1 + 8 - 5 = 4.
int32_t FloorIndexInRun(int32_t zone, int32_t floor) { return floor + 4 * zone - 5; }

void PreviousFloor(int32_t& zone, int32_t& floor) {
    --floor;
    if (floor <= 0 && zone > 1) {
        --zone;
        floor = 4;
    }
}

}  // namespace ossar
