/*
 * Sends request codes through Level::NewLevel and checks the run state, the generators, the
 * players and the map that they leave. Many tests call StartRun, change a few fields of the run
 * state and then send a second request, so the outcome depends on what the first one left behind.
 * Counters behind front-end hooks and a draw recorder show what happened during a request. The
 * seed-text parser and the map rewrite for code 57 are called directly instead.
 */
#include <gtest/gtest.h>

#include "GenerationFixture.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/FrontEndHooks.h"
#include "levellib/map/Level.h"
#include "levellib/map/LevelGeneration.h"
#include "levellib/map/LevelRequest.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/RNG.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::GenerationTest;

// Digit texts fold as value * 10 + (unit - 48), so "-5" gives -3 * 10 + 5 = -25. A unit above '9'
// switches to a sum of each unit times its 1-based position, without the last unit: "abc" gives 97
// + 196 = 293, and 'c' adds nothing.
TEST(ParseSeedText, DigitsFoldAndOtherTextsWeighTheirUnits) {
    struct Case {
        std::u16string text;
        int32_t seed;
    };
    const Case cases[] = {
        {u"", 0},
        {u"42", 42},
        {u"-5", -25},  // '-' is 45, read as the digit -3
        {u"abc", 97 * 1 + 98 * 2},
        {u"\u00e9", 0},              // one unit above '9': the weighted sum of no units
        {u"x\u00e9", 120},           // the last unit is left out
        {u"\uffe91", 0xFFE9},        // byte 0xE9 of a record, widened as a signed byte
        {u"4294967296", 0},          // 2^32 wraps to 0
        {u"2147483648", INT32_MIN},  // 2^31 wraps to the smallest value
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSeedText(c.text), c.seed) << toUtf8(c.text);
}

TEST_F(GenerationTest, RunStartBuildsFloorOneOfTheFirstZone) {
    StartRun(u"42");
    const RunState& run = runState();
    EXPECT_EQ(run.runSeed, 42);
    EXPECT_TRUE(run.seededRun);
    EXPECT_TRUE(run.allZonesMode);
    EXPECT_EQ(run.currentLevel, 1);
    EXPECT_EQ(run.currentDepth, 1);
    EXPECT_EQ(run.zoneOrder, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(run.currentZone, 1);
    EXPECT_FALSE(run.generatingLevel);
    EXPECT_TRUE(IsLayoutPassable());
    ASSERT_NE(PlayerAt(0), nullptr);
    EXPECT_FALSE(PlayerAt(0)->needsNewPlayer);
}

TEST_F(GenerationTest, LevelSeedsAreSuccessiveStepsOfTheRunGenerator) {
    StartRun(u"1234");
    const Ref<RNG> expected = RNG::New(1234);
    std::vector<int32_t> seeds;
    // Each floor takes one Split of the run generator and one Next on the result. The splits must
    // happen in floor order, since each one advances the run generator.
    for (int32_t floor = 0; floor < 3; ++floor) {
        const Ref<RNG> level = expected->Split();
        level->Next();
        seeds.push_back(level->m_seed);
    }
    // Floor 1 used the first step; the next two requests take the second and third.
    EXPECT_EQ(runState().levelRNG->m_seed, seeds[0]);
    for (int32_t k = 1; k < 3; ++k) {
        Level::NewLevel(-3, runState().currentZone, 0, false, nullptr, false);
        EXPECT_EQ(runState().levelRNG->m_seed, seeds[static_cast<size_t>(k)]) << k;
    }
}

// The run in between uses another seed, other flags and one more floor, so state that leaked from
// it into the third run would change the picture.
TEST_F(GenerationTest, TheSameRequestGivesTheSameFloorAfterOtherRuns) {
    StartRun(u"seven");
    const std::vector<std::string> first = Picture();
    StartRun(u"eight", 0x4);
    Level::NewLevel(-3, runState().currentZone, 0, false, nullptr, false);
    StartRun(u"seven");
    EXPECT_EQ(Picture(), first);
}

TEST_F(GenerationTest, SkippedBossFloorsTurnFloorFourIntoTheZoneEnd) {
    StartRun(u"3", 0x40);
    RunState& run = runState();
    // From floor 3 the -3 request enters floor 4. With boss floors skipped that counts as the
    // zone's end, so the run lands on floor 1 of the second zone in the order.
    run.currentLevel = 3;
    // The hook's lambda captures nothing, so it counts in a static, which is zeroed here because
    // it outlives a single execution of the test.
    static int32_t intros = 0;
    intros = 0;
    frontEndHooks().openBossIntro = [](int32_t) { ++intros; };
    Level::NewLevel(-3, run.currentZone, 0, false, nullptr, false);
    EXPECT_TRUE(run.bossSkipLevel);
    // Floor 5 of a zone before the last moves on to floor 1 of the next zone of the order.
    EXPECT_EQ(run.currentLevel, 1);
    EXPECT_EQ(run.currentDepth, 2);
    EXPECT_EQ(run.currentZone, run.zoneOrder[1]);
    EXPECT_EQ(intros, 0);
}

// Without a seed, both runSeed and runStartMs stay at -1, and the level generator is seeded with 1
// + 5 - 23987 = -23981.
TEST_F(GenerationTest, DailyWithoutSeedReadsNoClock) {
    ResetRunState(false, false);
    static int32_t reads = 0;
    reads = 0;
    frontEndHooks().milliseconds = [] { return ++reads, 4242; };
    runState().currentZone = 1;
    Level::NewLevel(-9, 1, 0, false, nullptr, false);
    EXPECT_EQ(runState().runStartMs, -1);
    EXPECT_EQ(runState().runSeed, -1);
    // The generator of the level: l = 1 for the negative code, z = 1.
    EXPECT_EQ(runState().levelRNG->m_seed, RNG::New(1 + 5 - 23987)->m_seed);
    EXPECT_TRUE(runState().dailyMode);
}

// No draw finds an unlocked character, so the search stops after 1000 tries and the player ends up
// as character 0. The request itself ends on level -2.
TEST_F(GenerationTest, RandomCharacterWithEveryCharacterLockedMakesAThousandDraws) {
    ResetRunState(false, false);
    SetClock(100);
    // The recorder has to exist before the request, as it is what collects the draws made during
    // it.
    test::DrawRecorder recorder;
    Level::NewLevel(-1901, 1, 0, false, nullptr, false);
    int32_t characterDraws = 0;
    // Level entry may make other draws too, so only those with the character range 0 to 13 are
    // counted.
    for (const auto& [lo, hi] : recorder.ranges()) characterDraws += lo == 0 && hi == 13 ? 1 : 0;
    EXPECT_EQ(characterDraws, 1000);
    ASSERT_NE(PlayerAt(0), nullptr);
    EXPECT_EQ(PlayerAt(0)->character, 0);
    EXPECT_EQ(runState().currentLevel, -2);
    EXPECT_EQ(runState().runStartMs, -1);
}

TEST_F(GenerationTest, ZoneOrderOutOfRangeRaisesTheLibraryError) {
    StartRun(u"1");
    // The depth selects an entry of zoneOrder, which has five entries, so -3 lies outside it and
    // the request must raise GameError.
    runState().currentDepth = -3;
    EXPECT_THROW(Level::NewLevel(6, 1, 0, false, nullptr, false), GameError);
}

// The same code 6 request is sent twice. Outside the all-zones run it opens the post-game; in the
// all-zones run at depth 5 it must not, so the counter stays at 1.
TEST_F(GenerationTest, CompletedRunOpensThePostGameOutsideTheAllZonesRun) {
    StartRun(u"1");
    static int32_t postGames = 0;
    postGames = 0;
    frontEndHooks().openPostGame = [] { ++postGames; };
    runState().allZonesMode = false;
    Level::NewLevel(6, 1, 0, false, nullptr, false);
    EXPECT_EQ(postGames, 1);
    runState().allZonesMode = true;
    runState().currentDepth = 5;
    Level::NewLevel(6, 1, 0, false, nullptr, false);
    EXPECT_EQ(postGames, 1);
    EXPECT_TRUE(runState().runCompleted);
}

TEST_F(GenerationTest, FlaggedPlayersTurnFloorTwoIntoTheLobby) {
    StartRun(u"5");
    // This second reset marks the existing player as needing renewal, and that mark is what
    // diverts the request for floor 2 to level -2.
    ResetRunState(false, false);
    Level::NewLevel(2, 1, 0, false, nullptr, false);
    EXPECT_EQ(runState().currentLevel, -2);
    EXPECT_FALSE(runState().allZonesMode);
}

TEST_F(GenerationTest, CodeFiftyEightIsAnOrdinaryFloor) {
    StartRun(u"5");
    Level::NewLevel(-58, 1, 0, false, nullptr, false);
    EXPECT_EQ(runState().currentLevel, -58);
    EXPECT_FALSE(runState().phasingRunFlag || runState().randomizerMode);
    EXPECT_TRUE(IsLayoutPassable());
}

// The practice number is 1000 plus the code, so -490 gives 510 and -600 gives 400. The zone and
// depth of the training row are not compared.
TEST_F(GenerationTest, PracticeCodesSetTheirBossOrTraining) {
    struct Case {
        int32_t code;
        int32_t bossNumber;
        int32_t zone, depth;
        bool training;
    };
    for (const Case c :
         {Case{-490, 11, 5, 5, false}, Case{-492, 8, 1, 4, false}, Case{-600, -1, -1, -1, true}}) {
        SCOPED_TRACE(c.code);
        StartRun(u"5");
        // Starting from -1 shows that the training code leaves the boss number alone, while the
        // other two codes set it.
        gameStatics().bossNumber = -1;
        Level::NewLevel(c.code, 1, 0, false, nullptr, false);
        EXPECT_TRUE(runState().bossPracticeMode);
        EXPECT_EQ(runState().practiceNumber, 1000 + c.code);
        EXPECT_EQ(runState().trainingMode, c.training);
        EXPECT_EQ(gameStatics().bossNumber, c.bossNumber);
        if (!c.training) {
            EXPECT_EQ(runState().currentZone, c.zone);
            EXPECT_EQ(runState().currentDepth, c.depth);
        }
    }
}

TEST_F(GenerationTest, RunResetRenewsPlayersAndDropsTheCompanion) {
    StartRun(u"9");
    // Holding this reference keeps the old player alive, so the later comparison is between two
    // live objects and not a reused address.
    const Ref<Player> first = PlayerRefAt(0);
    ASSERT_NE(first, nullptr);
    first->SetCharacter(5);
    const Ref<Player> companion = New<Player>()->New(1, 3);
    companion->companion = true;
    gameStatics().players[1] = companion;
    gameStatics().numPlayers = 2;
    // The reset removes the companion but only marks the first player. The level entry below
    // creates the replacement, which takes over character 5.
    ResetRunState(false, false);
    EXPECT_EQ(gameStatics().numPlayers, 1);
    EXPECT_EQ(gameStatics().players[1], nullptr);
    EXPECT_TRUE(first->needsNewPlayer);

    Level::NewLevel(1, 1, 0, false, nullptr, false);
    const Ref<Player> renewed = PlayerRefAt(0);
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(renewed, first);
    EXPECT_EQ(renewed->character, 5);
    EXPECT_FALSE(renewed->needsNewPlayer);
    EXPECT_EQ(std::make_pair(renewed->x, renewed->y), std::make_pair(0, 0));
    EXPECT_EQ(runState().currentDepth, 1);
    EXPECT_TRUE(IsLayoutPassable());
}

TEST_F(GenerationTest, CodeFiftySevenTurnsFloorsAndDoorsIntoCoal) {
    // Row 0: floor, corridor, door, metal door, stairs, floor under a shrine, valued floor, floor
    // with the player.
    test::DrawFloor({"..", ".,+M>..."});
    // The shrine stands at (5, 0), one row above the floor cell (5, 1) that must stay floor. It is
    // put straight into the shrine list, without being registered as an entity.
    const Ref<Entity> shrine = New<Entity>();
    shrine->x = 5;
    shrine->y = 0;
    levelLists().shrines.Add(shrine);
    Level::GetTileAt(6, 1)->tileValue = 3;
    const Ref<Player> player = New<Player>()->New(0, 0);
    gameStatics().players[0] = player;
    player->x = 7;
    player->y = 1;
    RewriteMapForCode57();
    std::vector<int32_t> types;
    for (int32_t x = 0; x < 8; ++x) types.push_back(Level::GetTileTypeAt(x, 1));
    // The first four cells become coal (10). The stairs stay 2, and the cells with the shrine, the
    // tile value and the player stay floor.
    EXPECT_EQ(types, (std::vector<int32_t>{10, 10, 10, 10, 2, 0, 0, 0}));
    EXPECT_EQ(Level::GetTileTypeAt(0, 0), 10);
}

}  // namespace
}  // namespace ossar
