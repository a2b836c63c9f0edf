/*
 * Drives one player's turn from global game state and checks what it leaves behind. The fixture
 * puts a player on a floor cell at beat 5, loads a tiny item table, and swaps the level entry and
 * clock hooks for a recorder and a plain variable. Tests then call Update, PickupAt or
 * ProcessPush. An exit placed under the player ends in a pop-up, a pending change in turnStatics,
 * or a direct newLevel call, and the exit tests tell these apart. Exits, flags and counters are
 * shared statics, so tests that loop over cases reset them by hand. A last table covers
 * ExitStatistics.
 */
#include <tuple>
#include <vector>

#include "PlayerFixture.h"
#include "levellib/game/Audio.h"
#include "levellib/game/Camera.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/LevelEntryCalls.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/FrontEndHooks.h"
#include "levellib/map/Level.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/player/PlayerTurn.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {
namespace {

// SetUp builds the item data from this text alone, so an item a test relies on has to be listed
// here. The coin's data="10" is what turns 3 coins into 13 in the coin run test.
constexpr std::u16string_view kTurnData =
    u"<game><items>"
    u"<torch_2 slot=\"torch\" data=\"2\" isTorch=\"true\"/><ring_shadows slot=\"ring\"/>"
    u"<head_crown_of_greed slot=\"head\"/><weapon_dagger slot=\"weapon\"/>"
    u"<resource_coin10 isCoin=\"true\" data=\"10\"/>"
    u"</items><characters/></game>";

// Keeps three of the five newLevel arguments; the two bools are dropped. The defaulted equality
// lets a test compare the whole list of calls at once.
struct NewLevelCall {
    int32_t level;
    int32_t zone;
    int32_t player;
    bool operator==(const NewLevelCall&) const = default;
};
// At namespace scope because the hook lambdas capture nothing and can still reach it. SetUp
// empties it, so calls never carry over between tests.
std::vector<NewLevelCall> newLevelCalls;
// Read by the milliseconds hook at each call, so a test moves time by assigning to it.
int32_t clockMs = 0;

class PlayerTurnTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        XMLError error;
        gameDataDocument() = ParseXML(kTurnData, &error, kXMLTidyText);
        itemImages().clear();
        Item::InitItemData();
        newLevelCalls.clear();
        // Only records the call. No level is built, so the player and the exit map stay as the
        // test arranged them.
        levelEntryCalls().newLevel = [](int32_t level, int32_t zone, int32_t player, bool, bool) {
            newLevelCalls.push_back({level, zone, player});
        };
        frontEndHooks().milliseconds = [] { return clockMs; };
        clockMs = 0;
        // The beat that the timers in these tests are measured against: 6 and 9 lie ahead of it, 3
        // and 4 behind.
        Audio::SetFixedBeat(5);
        player = placePlayer(0, 2, 2);
        // Matching the last position to the current one means no step has been taken, so facing
        // stays put until a test changes lastX.
        player->lastX = player->lastY = 2;
        PutTile(2, 2, kTileFloor);
    }
    // Gives up the fixture's reference before the base class tears the game down, and restores the
    // hooks so the recorder and the fake clock don't reach other tests.
    void TearDown() override {
        player = nullptr;
        ResetLevelEntryCalls();
        ResetFrontEndHooks();
        PlayerTest::TearDown();
    }

    // Writes the slot and the torch name directly, without going through a pickup; both fields are
    // kept in agreement.
    void holdTorch() {
        player->slotMap[u"torch"] = u"torch_2";
        player->torchName = u"torch_2";
    }
    // The player stands on an exit to (code, zone).
    void exitTo(int32_t code, int32_t zone = 1) { Level::AddExit(player->x, player->y, code, zone); }

    Ref<Player> player;
};

// The flicker makes exactly one draw per update. That draw stores the old seed, 777, as the saved
// seed and moves the live seed one generator step on.
TEST_F(PlayerTurnTest, ATorchFlickersWithOneSavingDrawPerUpdate) {
    holdTorch();
    RandomStateGuard guard(777, -1);
    DrawRecorder recorder;
    player->Update();
    ASSERT_EQ(recorder.draws().size(), 1u);
    EXPECT_EQ(recorder.draws()[0].kind, DrawObserver::Kind::Fraction);
    EXPECT_EQ(randomState().savedRandomSeed, 777);
    EXPECT_EQ(static_cast<uint32_t>(randomState().randomSeed), lcgNext(777u));
    // The shift keeps the top 24 of 32 bits and 16777216 is 2^24, so the quotient lies in [0, 1)
    // and the flicker in [-0.5, 0.5). It is added to lightInner only; baseLightRadius stays at
    // 4.25.
    const float flicker = static_cast<float>(lcgNext(777u) >> 8) / 16777216.0f - 0.5f;
    EXPECT_FLOAT_EQ(player->baseLightRadius, 4.25f);
    EXPECT_FLOAT_EQ(player->lightInner, 4.25f + flicker);
    player->Update();
    EXPECT_EQ(recorder.draws().size(), 2u);
}

// Without a torch both radii are 1.75, and the random sequence is untouched.
TEST_F(PlayerTurnTest, NoTorchMeansNoDrawAndASteadyLight) {
    DrawRecorder recorder;
    player->Update();
    EXPECT_TRUE(recorder.draws().empty());
    EXPECT_FLOAT_EQ(player->lightInner, 1.75f);
    EXPECT_FLOAT_EQ(player->baseLightRadius, 1.75f);
}

TEST_F(PlayerTurnTest, TheRingOfShadowsSkipsTheFlickerAltogether) {
    holdTorch();
    player->slotMap[u"ring"] = u"ring_shadows";
    // 9 and 8 are values Update would not compute itself. Finding them unchanged shows that the
    // ring skips the whole light step, not just the random part.
    player->lightInner = 9.0f;
    player->baseLightRadius = 8.0f;
    DrawRecorder recorder;
    player->Update();
    EXPECT_TRUE(recorder.draws().empty());
    EXPECT_EQ(player->lightInner, 9.0f);
    EXPECT_EQ(player->baseLightRadius, 8.0f);
}

TEST_F(PlayerTurnTest, ADeadPlayerDoesNothing) {
    holdTorch();
    player->deleted = true;
    // 99 is ahead of beat 5, so a living player's update would set it to -1. That it survives
    // shows the timers weren't reached.
    player->beatTimers[0] = 99;
    DrawRecorder recorder;
    player->Update();
    EXPECT_TRUE(recorder.draws().empty());
    EXPECT_EQ(player->beatTimers[0], 99);
}

TEST_F(PlayerTurnTest, TimersAheadOfTheBeatAreSwitchedOff) {
    // With the beat at 5, entries 9 and 6 are ahead and become -1, while 5 itself does not count
    // as ahead. The coin pickup beat has its own "off" value, -2.
    player->beatTimers = {9, 5, 6, 4, 4, 4, 4};
    player->coinPickupBeat = 8;
    runState().playerSlotFlags[0] = true;
    player->Update();
    EXPECT_EQ(player->beatTimers[0], -1);
    EXPECT_EQ(player->beatTimers[1], 5);  // the player's slot flag sets it to the beat
    EXPECT_EQ(player->beatTimers[2], -1);
    EXPECT_EQ(player->coinPickupBeat, -2);
}

TEST_F(PlayerTurnTest, FacingFollowsTheLastStepUnlessLocked) {
    // Coming from x = 3 to x = 2 is a step left. Later lastX = 1 makes it a step right, which the
    // lock suppresses. The last update turns the player with the same lastX, so Update must leave
    // that field alone.
    player->lastX = 3;
    player->Update();
    EXPECT_TRUE(player->facingLeft && player->facingChanged);
    player->lastX = 1;
    player->facingChanged = false;
    player->facingLocked = true;
    player->Update();
    EXPECT_TRUE(player->facingLeft);
    EXPECT_FALSE(player->facingChanged);
    player->facingLocked = false;
    player->Update();
    EXPECT_FALSE(player->facingLeft);
}

// Wire floor and wired door each add one, giving 2. Flying drops the charge to 0, chargedFlag
// gives 1 even in flight, and character 6 stays at 0 despite the flag.
TEST_F(PlayerTurnTest, ChargeGathersOnWireAndDropsOffIt) {
    PutTile(3, 2, kTileWireFloor);
    PutTile(4, 2, kTileWiredDoor);
    // Moving x and lastX together relocates the player without producing a sideways step.
    player->x = player->lastX = 3;
    player->Update();
    player->x = player->lastX = 4;
    player->Update();
    EXPECT_EQ(player->electricCharge, 2);
    player->flying = true;
    player->Update();
    EXPECT_EQ(player->electricCharge, 0);
    player->chargedFlag = true;
    player->Update();
    EXPECT_EQ(player->electricCharge, 1);
    player->character = 6;
    player->Update();
    EXPECT_EQ(player->electricCharge, 0);
}

TEST_F(PlayerTurnTest, OozeHoldsOnlyAWalkingPlayer) {
    PutTile(3, 2, kTileMagnetic);
    player->x = player->lastX = 3;
    player->Update();
    EXPECT_TRUE(player->heldByOoze);
    // The query takes the cell to test, so plain floor at (2, 2) answers false although the player
    // is held at (3, 2).
    EXPECT_FALSE(player->IsHeldByOoze(2, 2));
    player->flying = true;
    player->Update();
    EXPECT_FALSE(player->heldByOoze);
}

// A push lasts through its final beat: at beat 5 a limit of 4 has passed and clears it, while a
// limit of 5 keeps it pending. With pushDx = 1 the target cell (3, 2) holds the second player, and
// the tween is stamped with the current beat.
TEST_F(PlayerTurnTest, APushEndsAfterItsBeatAndTweensOntoAPlayer) {
    player->pushPending = true;
    player->pushUntilBeat = 4;
    player->ProcessPush();
    EXPECT_FALSE(player->pushPending);

    placePlayer(1, 3, 2);
    gameStatics().numPlayers = 2;
    player->pushPending = true;
    player->pushUntilBeat = 5;
    player->pushDx = 1;
    player->ProcessPush();
    EXPECT_TRUE(player->pushPending);
    EXPECT_EQ(player->pushTweenBeat, 5);
}

TEST_F(PlayerTurnTest, TheCrownOfGreedTakesACoinPerBeatButNeverBelowZero) {
    player->slotMap[u"head"] = u"head_crown_of_greed";
    playerStatics().numCoins = 1;
    // The only coin goes on beat 5. The repeat on beat 5 and the call on beat 6 leave the count at
    // 0, yet timer 2 still moves to 6: the beat is noted even when there is nothing to take.
    player->PickupAt(5);
    EXPECT_EQ(playerStatics().numCoins, 0);
    EXPECT_EQ(player->beatTimers[2], 5);
    player->PickupAt(5);
    player->PickupAt(6);
    EXPECT_EQ(playerStatics().numCoins, 0);
    EXPECT_EQ(player->beatTimers[2], 6);
}

TEST_F(PlayerTurnTest, TimedStatesExpireWithTheirValues) {
    // At beat 5 the fourth timer is two beats old, so it is switched off and its value zeroed with
    // it. The fifth is one beat old and keeps both.
    player->beatTimers[3] = 3;
    player->fourthTimerValue = 7;
    player->beatTimers[4] = 4;
    player->fifthTimerValue = 8;
    player->PickupAt(5);
    EXPECT_EQ(player->beatTimers[3], -1);
    EXPECT_EQ(player->fourthTimerValue, 0);
    EXPECT_EQ(player->beatTimers[4], 4);
    EXPECT_EQ(player->fifthTimerValue, 8);
}

TEST_F(PlayerTurnTest, AHeldBeatIsLetGoAfterTwentySeconds) {
    player->holdStartTime = 1000;
    player->lastActionBeat = 4;
    // 21000 - 1000 is exactly 20000 ms, which is not yet too long; one millisecond more releases
    // the hold. The limit is therefore exclusive.
    clockMs = 21000;
    player->PickupAt(5);
    EXPECT_TRUE(Audio::HasFixedBeat());
    clockMs = 21001;
    player->PickupAt(5);
    EXPECT_FALSE(Audio::HasFixedBeat());
    EXPECT_EQ(player->holdStartTime, -1);
    EXPECT_EQ(player->lastActionBeat, -1);
    EXPECT_EQ(beatClock().playerBeats[0], 4);
    // The release is flagged for both player slots, although only player 0 was holding.
    EXPECT_TRUE(turnStatics().beatHoldReleased[0] && turnStatics().beatHoldReleased[1]);
}

TEST_F(PlayerTurnTest, FlyingLiftsTheLookAndAThrowNeedsAThrowableWeapon) {
    // The bouncer is created by hand because the test reads its active flag. Flight sets the
    // offset to -4 and starts it; landing sets 3 and stops it.
    player->bouncer = ossar::New<Bouncer>();
    player->flying = true;
    player->throwReady = true;
    player->PickupAt(5);
    EXPECT_EQ(player->spriteYOffset, -4.0f);
    EXPECT_TRUE(player->bouncer->active);
    EXPECT_FALSE(player->throwReady);
    player->flying = false;
    player->PickupAt(5);
    EXPECT_EQ(player->spriteYOffset, 3.0f);
    EXPECT_FALSE(player->bouncer->active);
}

// The caller keeps the returned reference, so the item's deleted flag can still be read after the
// player has taken it.
Ref<Item> itemAt(int32_t x, int32_t y, std::u16string_view name) {
    return ossar::New<Item>()->New(x, y, name, false, -1, false);
}

// The ring and the player stay in place through both updates; only levelModeFlag changes, so it
// alone decides the pickup.
TEST_F(PlayerTurnTest, TheItemUnderfootIsTakenUnlessTheLevelModeForbidsIt) {
    Ref<Item> ring = itemAt(2, 2, u"ring_shadows");
    runState().levelModeFlag = true;
    player->Update();
    EXPECT_FALSE(player->HasItem(u"ring_shadows"));
    runState().levelModeFlag = false;
    player->Update();
    EXPECT_TRUE(player->HasItem(u"ring_shadows"));
    EXPECT_TRUE(ring->deleted);
}

TEST_F(PlayerTurnTest, LeavingAFloorClaimsItsCoinsUnderTheCoinRunFlags) {
    struct Case {
        int32_t runFlags;
        int32_t level;
        int32_t coinsAfter;
    };
    // Flags 0x80 and 0x20 each claim the stack, 3 + 10 = 13. Flag 0x1 does not, and neither does
    // 0x80 on level -2.
    const Case cases[] = {{0x80, 1, 13}, {0x20, 1, 13}, {0x1, 1, 3}, {0x80, -2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runFlags);
        levelState().exitMap.Clear();
        exitTo(-1);
        // Placed away from the player at (2, 2), so the gain can't come from the ordinary pickup
        // underfoot.
        Ref<Item> coins = itemAt(7, 7, u"resource_coin10");
        runState().runFlags = c.runFlags;
        runState().currentLevel = c.level;
        playerStatics().numCoins = 3;
        playerStatics().maxCoins = 0;
        // A transition left pending by the previous row would make the next update ignore its
        // exit.
        turnStatics().transitionPending = false;
        player->Update();
        EXPECT_EQ(playerStatics().numCoins, c.coinsAfter);
        // 3 means nothing was claimed, in which case the maximum stays at 0; otherwise it rises to
        // the new total.
        EXPECT_EQ(playerStatics().maxCoins, c.coinsAfter == 3 ? 0 : c.coinsAfter);
        // A row that claims nothing leaves its stack lying on the level, so it is removed before
        // the next row adds another.
        coins->Die();
    }
}

// exitLockedShown works as a latch: set while the player stands on the locked exit, cleared by an
// update on a cell without one. The exit never starts a level change.
TEST_F(PlayerTurnTest, ALockedExitShowsItsTextOncePerStand) {
    exitTo(-5);
    player->Update();
    EXPECT_TRUE(player->exitLockedShown);
    player->x = player->lastX = 3;
    PutTile(3, 2, kTileFloor);
    player->Update();
    EXPECT_FALSE(player->exitLockedShown);
    EXPECT_TRUE(newLevelCalls.empty());
    EXPECT_FALSE(turnStatics().transitionPending);
}

// An ordinary exit is deferred: Update fills pendingLevelChange and gives the camera a
// StairsCallback, but does not call newLevel itself.
TEST_F(PlayerTurnTest, AnOrdinaryExitIsHandedToTheGameController) {
    exitTo(-1, 3);
    playerStatics().numDiamonds = 4;
    player->Update();
    const PendingLevelChange& change = turnStatics().pendingLevelChange;
    EXPECT_EQ(std::make_tuple(change.level, change.zone, change.player, change.flag),
              std::make_tuple(-1, 3, 0, false));
    EXPECT_TRUE(turnStatics().transitionPending);
    EXPECT_EQ(cameraTarget().valueA, 15);
    EXPECT_NE(dynamic_cast<StairsCallback*>(cameraTarget().object.get()), nullptr);
    EXPECT_TRUE(newLevelCalls.empty());
    EXPECT_EQ(playerStatics().numDiamonds, 4);
}

TEST_F(PlayerTurnTest, WhileATransitionIsPendingExitsAreIgnored) {
    exitTo(-1700);
    turnStatics().transitionPending = true;
    // 2 is the state left once the hint has been shown. Neither the direct level change nor a new
    // pop-up may follow while a transition is pending.
    player->hintPopUpState = 2;
    player->Update();
    EXPECT_TRUE(newLevelCalls.empty());
    EXPECT_FALSE(player->confirmPopUp);
}

TEST_F(PlayerTurnTest, DiamondsAreLostLeavingTheLobbyOnly) {
    struct Case {
        int32_t level;
        int32_t code;
        bool deathless;
        int32_t diamondsAfter;
    };
    // Only the row starting on level -2 loses its 5 diamonds; the same exit code, -3, taken from
    // level 1 keeps them.
    const Case cases[] = {{-2, -3, false, 0}, {1, -3, false, 5}, {1, -1902, true, 5}, {1, -1986, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        levelState().exitMap.Clear();
        exitTo(c.code);
        runState().currentLevel = c.level;
        runState().deathlessMode = c.deathless;
        playerStatics().numDiamonds = 5;
        turnStatics().transitionPending = false;
        player->Update();
        EXPECT_EQ(playerStatics().numDiamonds, c.diamondsAfter);
    }
}

// Takes two updates: the first only opens the question and sets the hint state to 2, the second
// acts on the answer. This code calls newLevel directly, so transitionPending stays false.
TEST_F(PlayerTurnTest, CodeSeventeenHundredChangesTheLevelAtOnceAfterItsHint) {
    exitTo(-1700, 2);
    player->Update();
    ASSERT_TRUE(player->confirmPopUp);
    EXPECT_EQ(player->confirmPopUp->title, u"|943|ALL CHARACTERS MODE:|");
    EXPECT_EQ(player->confirmPopUp->last, u"|916|CONTINUE?|");
    EXPECT_EQ(player->hintPopUpState, 2);
    EXPECT_TRUE(turnStatics().popUpOpen);
    EXPECT_TRUE(newLevelCalls.empty());

    player->confirmPopUp->answer = 0;
    player->Update();
    EXPECT_FALSE(player->confirmPopUp);
    EXPECT_EQ(newLevelCalls, (std::vector<NewLevelCall>{{-1700, 2, 0}}));
    EXPECT_EQ(player->hintPopUpState, 0);
    EXPECT_FALSE(turnStatics().transitionPending);
}

TEST_F(PlayerTurnTest, APlayerReplacedByTheNewLevelFinishesItsUpdate) {
    exitTo(-2);
    // Entering the level drops the player from its slot while its own Update is still running, so
    // Update has to cope with losing its owners midway.
    levelEntryCalls().newLevel = [](int32_t, int32_t, int32_t, bool, bool) {
        gameStatics().players[0] = nullptr;
    };
    // The fixture's reference is given up as well. The raw pointer may dangle once Update returns,
    // so only the global slot is checked afterwards.
    Player* leaving = player.get();
    player = nullptr;
    leaving->Update();
    EXPECT_EQ(gameStatics().players[0], nullptr);
}

TEST_F(PlayerTurnTest, CharacterSelectionAsksBeforeAMode) {
    runState().currentLevel = -12;
    exitTo(-1998);
    player->Update();
    ASSERT_TRUE(player->confirmPopUp);
    EXPECT_EQ(player->confirmPopUp->title, u"|917|ARIA MODE: DAGGER ONLY.|");
    EXPECT_EQ(player->confirmPopUp->extra, u"|919|DIE ON MISSED BEAT!|");
    ASSERT_TRUE(player->confirmPopUp->picture);
    EXPECT_EQ(player->confirmPopUp->picture->imageName, u"bestiary/bestiary_aria.png");

    player->Update();  // still unanswered: nothing moves
    EXPECT_TRUE(newLevelCalls.empty());
    // The pop-up stays open over any number of updates until it has an answer. The zone of 1 in
    // the recorded call is exitTo's default.
    player->confirmPopUp->answer = 2;
    player->Update();
    EXPECT_EQ(newLevelCalls, (std::vector<NewLevelCall>{{-1998, 1, 0}}));
}

// Until text is entered, updates leave the pending change alone. Once it is, the text is stored as
// the run's seed, the pop-up is dropped and the change to -10 is deferred, not made at once.
TEST_F(PlayerTurnTest, ASeedRunAsksForATextSeed) {
    exitTo(-10);
    player->Update();
    ASSERT_TRUE(player->seedPopUp);
    EXPECT_EQ(player->seedPopUp->title, u"|900|ENTER A TEXT SEED!|");
    player->Update();
    EXPECT_TRUE(turnStatics().pendingLevelChange.level == 0 && !turnStatics().transitionPending);

    player->seedPopUp->entered = u"glass meadow";
    player->Update();
    EXPECT_EQ(runState().runSeedText, u"glass meadow");
    EXPECT_FALSE(player->seedPopUp);
    EXPECT_EQ(turnStatics().pendingLevelChange.level, -10);
}

TEST_F(PlayerTurnTest, TrainingExitsNameTheirKind) {
    struct Case {
        int32_t code;
        int32_t tile;
        bool practice;
        std::u16string_view title;
    };
    // The code and the tile under the player together pick the title. Practice mode silences the
    // question for -300 on plain floor, yet -550 on locked stairs still asks. An empty title means
    // no pop-up is expected and the transition starts right away.
    const Case cases[] = {
        {-450, kTileDiamond3Stairs, false, u"|957|BOSS TRAINING!|"},
        {-550, kTileLockedStairs, true, u"|960|MINIBOSS TRAINING!|"},
        {-495, kTileFloor, false, u"|963|BOSS TRAINING!|"},
        {-590, kTileFloor, false, u"|965|MINIBOSS TRAINING!|"},
        {-300, kTileFloor, false, u"|967|TRAINING!|"},
        {-300, kTileFloor, true, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        levelState().exitMap.Clear();
        PutTile(2, 2, c.tile);
        exitTo(c.code);
        runState().bossPracticeMode = c.practice;
        // The previous row's question was never answered and would otherwise still be open.
        player->confirmPopUp = nullptr;
        turnStatics().transitionPending = false;
        player->Update();
        if (c.title.empty()) {
            EXPECT_FALSE(player->confirmPopUp);
            EXPECT_TRUE(turnStatics().transitionPending);
            continue;
        }
        ASSERT_TRUE(player->confirmPopUp);
        EXPECT_EQ(player->confirmPopUp->title, c.title);
        EXPECT_TRUE(player->confirmPopUp->extra.ends_with(u"|969|?|"));
        EXPECT_TRUE(player->confirmPopUp->picture);
    }
}

}  // namespace
}  // namespace ossar::test

namespace ossar::test {
namespace {

TEST_F(PlayerTurnTest, LeavingAFloorReportsEveryStatisticThatApplies) {
    struct Case {
        int32_t zone, depth, floor, flags;
        bool allZones, daily, hard, twoPlayers;
        int32_t runTimeMs;
        std::vector<String> reported;
    };
    // The lists are compared whole, so the order of names counts. A run of 900000 ms (15 minutes)
    // still earns the speedrun entry and 900001 does not. In all-zones mode the two-player row
    // reports the co-op name in place of a character's, while hard mode with two players reports
    // nothing.
    const Case cases[] = {
        {2, 3, 4, 0x1, false, false, false, false, 0, {u"NumZone2Completions"}},
        {2, 3, 4, 0x0, false, false, false, false, 0, {}},
        {5,
         5,
         4,
         0x120,
         true,
         false,
         false,
         false,
         0,
         {u"NumZone5Completions", u"NumHardcoreCompletionBolt"}},
        {1,
         5,
         5,
         0x1,
         true,
         false,
         false,
         false,
         900000,
         {u"NumHardcoreCompletionsRerarud", u"NumSub8RerarudSpeedruns"}},
        {1, 5, 5, 0x1, true, false, false, false, 900001, {u"NumHardcoreCompletionsRerarud"}},
        {1,
         5,
         5,
         0x1,
         true,
         true,
         false,
         false,
         0,
         {u"NumHardcoreCompletionsRerarud", u"NumDailyChallengeCompletions"}},
        {1, 5, 4, 0x0, true, false, false, true, 0, {u"NumHardcoreCompletionsCoop"}},
        {1, 5, 5, 0x400, false, false, true, false, 0, {u"NumHardModeCompletionsVudivire"}},
        {1, 5, 5, 0x400, false, false, true, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floor << " " << c.flags << " " << c.runTimeMs);
        RunState& run = runState();
        run.currentZone = c.zone;
        run.currentDepth = c.depth;
        run.currentLevel = c.floor;
        run.runFlags = c.flags;
        run.allZonesMode = c.allZones;
        run.dailyMode = c.daily;
        run.hardMode = c.hard;
        gameStatics().numPlayers = c.twoPlayers ? 2 : 1;
        // The second slot gets a real player as well as the raised count, so the two agree.
        if (c.twoPlayers) placePlayer(1, 0, 0);
        EXPECT_EQ(ExitStatistics(c.runTimeMs), c.reported);
    }
}

}  // namespace
}  // namespace ossar::test
