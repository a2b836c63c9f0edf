/*
 * Checks which parts of the shared run state survive a reset, and which shrine kinds the run flags
 * allow. Tests fill runState(), levelState(), playerStatics() and randomState() with recognisable
 * values, call a reset function, and compare what was cleared with what was kept. The two
 * arguments of ResetRunState matter: the first carries a continued challenge over, the second also
 * clears the level counters.
 */
#include <gtest/gtest.h>

#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/population/ShrineKinds.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class RunStateTest : public test::LevelTest {};

TEST_F(RunStateTest, ShrineKindsByRunFlags) {
    struct Case {
        int32_t kind;
        int32_t flags;
        bool allowed;
    };
    // Some kinds are refused by one flag, such as 3 by 0x2. Others need a pair: 15 passes with
    // 0x2000 or 0x40 alone but not with 0x2040, and 5 passes with 0x800 but not with 0x804. Kinds
    // 9 to 11 are refused even without flags.
    const Case cases[] = {
        {-1, 0, false},   {0, 0, true},        {3, 0x2, false},    {4, 0x200, false}, {4, 0x100, true},
        {5, 0x800, true}, {5, 0x804, false},   {5, 0x84, true},    {6, 0x40, false},  {9, 0, false},
        {10, 0, false},   {11, 0, false},      {14, 0x80, false},  {14, 0x800, true}, {15, 0x2000, true},
        {15, 0x40, true}, {15, 0x2040, false}, {12, 0xFFFF, true},
    };
    for (const Case& c : cases) {
        runState().runFlags = c.flags;
        EXPECT_EQ(IsShrineKindAllowed(c.kind), c.allowed) << c.kind << " flags " << c.flags;
    }
    runState().runFlags = 0;
    // Kind 12 passed above with flags 0xFFFF, so the refusal here comes only from its having been
    // seen.
    runState().shrinesSeen.insert(12);
    EXPECT_FALSE(IsShrineKindAllowed(12));
}

TEST_F(RunStateTest, ContinuedChallengeCarriesTheCoinsOnce) {
    playerStatics().numCoins = 10;
    runState().storyMode = true;
    ResetRunState(true, false);
    // The first reset moved the 10 coins into carriedScore and set the purse to 0. The repeat
    // finds no coins and must leave the 10 as it is, neither doubled nor overwritten with 0.
    ResetRunState(true, false);
    EXPECT_EQ(runState().carriedScore, 10);
    EXPECT_EQ(playerStatics().numCoins, 0);
    EXPECT_TRUE(runState().storyMode);
    ResetRunState(false, false);
    EXPECT_EQ(runState().carriedScore, 0);
    EXPECT_FALSE(runState().storyMode);
}

TEST_F(RunStateTest, RunResetClearsTheRunAndKeepsTheRequest) {
    RunState& run = runState();
    run.runSeed = 5;
    run.runStartMs = 7;
    run.seededRun = true;
    run.allZonesMode = true;
    run.upgradeEnemies = 1;
    run.zoneBuilderOption = true;
    run.minibossVariantB = true;
    run.shrinesSeen = {1, 2};
    run.bossesFought = {3};
    run.forcedBoss = 4;
    run.runFlags = 0x40;
    run.levelCounters.fill(3);
    run.rockSecretRoomPlaced = true;
    // The special room points belong to the level state, yet a run reset must clear them as well,
    // back to -1.
    levelState().specialRoomPoints.fill(Point(2, 2));
    ResetRunState(false, false);
    EXPECT_EQ(run.runSeed, -1);
    EXPECT_EQ(run.runStartMs, -1);
    EXPECT_FALSE(run.seededRun || run.allZonesMode || run.zoneBuilderOption || run.minibossVariantB);
    // A run that found its rock secret room leaves the next run its own chance.
    EXPECT_FALSE(run.rockSecretRoomPlaced);
    EXPECT_EQ(run.upgradeEnemies, 0);
    EXPECT_TRUE(run.shrinesSeen.empty() && run.bossesFought.empty());
    EXPECT_EQ(levelState().specialRoomPoints[3].x, -1);
    // Level counters, the forced boss and the run flags outlast this reset. Only a true second
    // argument, used at the end, sets the counters to 0.
    EXPECT_EQ(run.levelCounters[0], 3);
    EXPECT_EQ(run.forcedBoss, 4);
    EXPECT_EQ(run.runFlags, 0x40);
    EXPECT_TRUE(run.firstFloorOfRun);
    ResetRunState(false, true);
    EXPECT_EQ(run.levelCounters[0], 0);
}

TEST_F(RunStateTest, LevelResetOnlyWhenForcedOrOnAMentorLevel) {
    randomState().randomSeed = 77;
    runState().shrinesSeen = {4};
    // Without force and on an ordinary level the call does nothing: the seed stays 77 and does not
    // become 1234, and the seen shrine is kept.
    ResetLevelState(false, 1234);
    EXPECT_EQ(randomState().randomSeed, 77);
    EXPECT_EQ(runState().shrinesSeen.size(), 1u);
}

}  // namespace
}  // namespace ossar
