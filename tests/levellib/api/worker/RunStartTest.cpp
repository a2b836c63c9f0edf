// The run start of every request: reset, run start, parameters, run generator steps, position
// and the floor wanted, in this order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/RunStart.h"
#include "levellib/game/ControllerGame.h"
#include "levellib/game/ControllerPopUp.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/LevelEntryCalls.h"
#include "levellib/game/RunState.h"
#include "levellib/map/RNG.h"
#include "levellib/support/PrintCapture.h"

namespace ossar {
namespace {

// A snapshot of the run state at the moment an entry call is made, so the tests can check what was
// already applied by then and not just the final state. A reset entry fills in only the name and
// leaves the numbers at 0.
struct EntryCall {
    std::string what;
    int32_t code = 0;
    // The zone passed as an argument; currentZone below is the one stored in the run state, and
    // the two can be compared.
    int32_t zone = 0;
    int32_t depth = 0;
    int32_t currentZone = 0;
    int32_t level = 0;
    int32_t runFlags = 0;
    size_t itemCounts = 0;
    // The generator's state after the call's own step, or 0 when there is no generator.
    int32_t rngState = 0;
    bool operator==(const EntryCall&) const = default;
};

// The recorders are free functions without access to the fixture, so the log is static and SetUp
// has to empty it.
std::vector<EntryCall>& entryLog() {
    static std::vector<EntryCall> log;
    return log;
}

// When false, the -10 call leaves the run generator unset, as
// WithoutARunGeneratorTheFloorIsStillBuilt needs.
bool& runStartSeeds() {
    static bool seeds = true;
    return seeds;
}

// Like the run start, the -10 call seeds the run generator; every floor takes one step of it.
void recordNewLevel(int32_t level, int32_t zone, int32_t, bool, bool) {
    // A reference, so the assignment below puts the new generator into the run state itself.
    Ref<RNG>& rng = runState().wholeRunRNG;
    if (level == -10 && runStartSeeds()) rng = RNG::New(7);
    if (rng) rng->Next();
    const RunState& run = runState();
    entryLog().push_back({"NewLevel", level, zone, run.currentDepth, run.currentZone, run.currentLevel,
                          run.runFlags, run.itemRunCounts.size(), rng ? rng->m_seed : 0});
}

// Drops the generator, so a later state can only come from the seeding in the -10 call and not
// from an earlier request.
void recordReset(bool, bool) {
    runState().wholeRunRNG.reset();
    entryLog().push_back({"Reset"});
}

// Replays the steps on a fresh generator to get the expected state, so no generator output is
// written into the tests.
int32_t stepsFrom(int32_t seed, int32_t steps) {
    Ref<RNG> rng = RNG::New(seed);
    for (int32_t i = 0; i < steps; ++i) rng->Next();
    return rng->m_seed;
}

class RunStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameInitGlobals();
        entryLog().clear();
        runStartSeeds() = true;
        levelEntryCalls() = {recordNewLevel, recordReset};
        shellState().gameController = New<ControllerGame>();
        // The game controller starts with the focus, which is the state the pop-up test expects to
        // get back.
        shellState().current = shellState().gameController;
        MakeDefaultParameters(params);
        params.seedText = "42";
    }
    void TearDown() override {
        ResetLevelEntryCalls();
        runState().wholeRunRNG.reset();
        GameInitGlobals();
    }

    OssarLevel_GenerationParameters params{};
};

TEST_F(RunStartTest, FirstFloorAppliesTheParametersBeforeTheRunStart) {
    params.runFlags = 0x20;
    StartRunAtFloor(params);
    // The first floor needs only the reset and the -10 call; later floors add a -3 call.
    ASSERT_EQ(entryLog().size(), 2u);
    EXPECT_EQ(entryLog()[0].what, "Reset");
    EXPECT_EQ(entryLog()[1].code, -10);
    EXPECT_EQ(entryLog()[1].zone, 1);
    EXPECT_EQ(entryLog()[1].runFlags, 0x20);
    // One step from seed 7, the one recordNewLevel takes itself; nothing is skipped for the first
    // floor.
    EXPECT_EQ(entryLog()[1].rngState, stepsFrom(7, 1));
    EXPECT_EQ(runState().runSeedText, u"42");
}

TEST_F(RunStartTest, LaterFloorsSkipOneRunStepPerFloor) {
    struct Case {
        int8_t zone;
        int8_t floor;
        int32_t runFlags;
        int32_t depth;
        int32_t zonePlayed;
        int32_t level;
        int32_t skipped;
    };
    // Depth and level describe the floor before the wanted one: 2-1 gives depth 1, level 4. The
    // skipped steps are the floor's zero-based index less one: 3-3 has index 4 * 2 + 2 = 10, so 9.
    // With flag 0x4 the zone played is 6 minus the zone, so 1-4 plays zone 5.
    const Case cases[] = {
        {1, 2, 0, 1, 1, 1, 0},    // n = 6
        {2, 1, 0, 1, 2, 4, 3},    // n = 9
        {2, 1, 0x4, 1, 4, 4, 3},  // zone played 6 - 2
        {3, 3, 0, 3, 3, 2, 9},   {1, 4, 0x4, 1, 5, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.zone) << "-" << int(c.floor) << " flags " << c.runFlags);
        entryLog().clear();
        params.zone = c.zone;
        params.floor = c.floor;
        params.runFlags = c.runFlags;
        StartRunAtFloor(params);
        ASSERT_EQ(entryLog().size(), 3u);
        EXPECT_EQ(entryLog()[1].code, -10);
        const EntryCall& next = entryLog()[2];
        EXPECT_EQ(next.code, -3);
        EXPECT_EQ(next.zone, c.zonePlayed);
        EXPECT_EQ(next.depth, c.depth);
        EXPECT_EQ(next.currentZone, c.zonePlayed);
        // For 3-3 that is 1 + 9 + 1 = 11 steps from the seed.
        EXPECT_EQ(next.level, c.level);
        // One step for the first floor, the skipped steps, one for the floor built.
        EXPECT_EQ(next.rngState, stepsFrom(7, 2 + c.skipped));
    }
}

TEST_F(RunStartTest, TheRunStartOfALaterFloorSeesOnlyThisRequest) {
    // Leftovers of an earlier request, which must not be visible to the run start.
    runState().runFlags = 0x40;
    runState().itemRunCounts[u"bomb"] = 3;
    params.floor = 3;
    params.runFlags = 0x8;
    ItemCountPair pair{};
    pair.name = "weapon_dagger";
    pair.count = 2;
    params.itemCounts = &pair;
    params.numItemCounts = 1;
    StartRunAtFloor(params);
    ASSERT_EQ(entryLog().size(), 3u);
    EXPECT_EQ(entryLog()[1].runFlags, 0x8);
    // Empty here means two things: the old bomb count is gone, and this request's own counts are
    // not applied until after the run start.
    EXPECT_EQ(entryLog()[1].itemCounts, 0u);
    EXPECT_EQ(entryLog()[2].itemCounts, 1u);
    EXPECT_EQ(runState().itemRunCounts.at(u"weapon_dagger"), 2);
}

TEST_F(RunStartTest, NothingRunsWithoutAGameController) {
    ResetShellState();
    runState().runSeedText = u"old";
    StartRunAtFloor(params);
    EXPECT_TRUE(entryLog().empty());
    // The old seed text survives, so the call returns before it touches the run state.
    EXPECT_EQ(runState().runSeedText, u"old");
}

TEST_F(RunStartTest, AScreenOpenedByGenerationGivesFocusBack) {
    OpenScoreSubmitPopUp(shellState().gameController);
    // Makes sure the pop-up really took the focus, or the last check would pass without proving
    // anything.
    ASSERT_NE(shellState().current, shellState().gameController);
    StartRunAtFloor(params);
    EXPECT_EQ(entryLog().size(), 2u);
    EXPECT_EQ(shellState().current, shellState().gameController);
}

TEST_F(RunStartTest, WithoutARunGeneratorTheFloorIsStillBuilt) {
    test::PrintCapture print;
    runStartSeeds() = false;
    params.floor = 3;
    StartRunAtFloor(params);
    EXPECT_NE(print.text().find("Warning: wholeRunRNG is null; cannot skip to desired floor"),
              std::string::npos);
    ASSERT_EQ(entryLog().size(), 3u);
    // The missing generator costs the skipped steps and a warning, but the -3 call still follows.
    EXPECT_EQ(entryLog()[2].code, -3);
}

TEST(RunStartPositions, FloorIndexAndPreviousFloor) {
    EXPECT_EQ(FloorIndexInRun(1, 1), 0);
    // Four floors to a zone, counted from 0: 4 * (2 - 1) + (1 - 1) = 4.
    EXPECT_EQ(FloorIndexInRun(2, 1), 4);
    int32_t zone = 2;
    int32_t floor = 1;
    // Changes both arguments in place, stepping from 2-1 back to 1-4.
    PreviousFloor(zone, floor);
    EXPECT_EQ(zone, 1);
    EXPECT_EQ(floor, 4);
    zone = 1;
    floor = 1;
    PreviousFloor(zone, floor);
    EXPECT_EQ(zone, 1);
    // The first floor has none before it: the zone stays 1 and the floor becomes 0, not floor 4 of
    // a zone 0.
    EXPECT_EQ(floor, 0);
}

}  // namespace
}  // namespace ossar
