// The game shell's start-up: the application, the controllers and the frames that reach the
// game controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levellib/api/HostLevelGame.h"
#include "levellib/game/Audio.h"
#include "levellib/game/BoneWaltzerGame.h"
#include "levellib/game/ControllerGame.h"
#include "levellib/game/ControllerIntro.h"
#include "levellib/game/ControllerMainMenu.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/LevelEntryCalls.h"
#include "levellib/items/Item.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/support/PrintCapture.h"

namespace ossar {
namespace {

// Function-local static shared by the two recorders and the tests. It outlives a single test, so
// SetUp empties it before each one.
std::vector<std::string>& entryLog() {
    static std::vector<std::string> log;
    return log;
}

// Only the level and the zone are written; the other three arguments are dropped. Level -2 in zone
// 1 becomes "NewLevel -2 1".
void recordNewLevel(int32_t level, int32_t zone, int32_t, bool, bool) {
    entryLog().push_back("NewLevel " + std::to_string(level) + " " + std::to_string(zone));
}

// std::to_string turns each bool into 0 or 1, so a call with false and true is logged as "Reset 0
// 1".
void recordReset(bool continueChallenge, bool clearCounters) {
    entryLog().push_back("Reset " + std::to_string(continueChallenge) + " " + std::to_string(clearCounters));
}

// Swaps the level entry calls for the two recorders, so entering a level only adds lines to the
// log. TearDown restores the calls before the base class tears down, so no later test runs with
// the recorders in place.
class ShellTest : public test::LevelTest {
protected:
    void SetUp() override {
        test::LevelTest::SetUp();
        entryLog().clear();
        levelEntryCalls() = {recordNewLevel, recordReset};
    }
    void TearDown() override {
        ResetLevelEntryCalls();
        test::LevelTest::TearDown();
    }
};

// Starts the game as the first init command does, without the game data.
bool startGame(GameInstance& instance, bool replayPlaying = false) {
    // The replay flag is set between the start-up routine and Start, so it is already in place for
    // all the frames that follow. The result is false when the frame limit is reached before the
    // game controller.
    RunGameStartupRoutine();
    gameStatics().replayPlaying = replayPlaying;
    instance.Start();
    return RunStartupFrames(instance, HostLevelGame::kStartupFrameLimit);
}

// Follows the whole path from Start to the game controller and then checks the state that start-up
// leaves behind.
TEST_F(ShellTest, StartupReachesTheGameControllerOnTheThirdFrame) {
    GameInstance instance;
    test::DrawRecorder draws;
    // Two wrong entries go in first, so the six expected counts show that start-up replaces the
    // list instead of appending to it.
    shellState().spellCounts = {9, 9};
    ASSERT_TRUE(startGame(instance));
    EXPECT_EQ(gameStatics().frameCounter, 3);
    ASSERT_NE(shellState().gameController, nullptr);
    EXPECT_EQ(shellState().current, shellState().gameController);
    // The level is entered twice, with the reset between the two entries; the log compares order
    // as well as content.
    EXPECT_EQ(entryLog(), (std::vector<std::string>{"NewLevel -2 1", "Reset 0 1", "NewLevel -2 1"}));
    EXPECT_EQ(shellState().spellCounts, (std::vector<int32_t>{3, 3, 4, 6, 3, 3}));
    EXPECT_FALSE(shellState().frontEnd);
    // The bouncer's two draws are the only draws when the level entry draws nothing.
    EXPECT_EQ(draws.draws().size(), 2u);
    for (int32_t character : kStartUnlockedCharacters) EXPECT_TRUE(GameData::GetCharUnlocked(character));
    EXPECT_FALSE(GameData::GetCharUnlocked(1));
    EXPECT_FALSE(GameData::GetEnableBossIntros());
    EXPECT_TRUE(GameData::GetTutorialComplete());
    for (int32_t beat : beatClock().playerBeats) EXPECT_EQ(beat, -1);
    // The game controller's parent is the main menu, whose countdown ran out.
    auto menu = std::dynamic_pointer_cast<ControllerMainMenu>(shellState().gameController->parent);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->countdown, 0);
    EXPECT_TRUE(menu->gameInitialised);
    EXPECT_EQ(menu->musicName, u"zone1_3");
}

TEST_F(ShellTest, FramesOneAndTwoWaitOnTheMenu) {
    GameInstance instance;
    RunGameStartupRoutine();
    instance.Start();
    ASSERT_TRUE(std::dynamic_pointer_cast<ControllerIntro>(shellState().current));
    // Two frames are one too few: the call reports false, the menu's countdown still stands at 1
    // and no level entry call has been made.
    EXPECT_FALSE(RunStartupFrames(instance, 2));
    auto menu = std::dynamic_pointer_cast<ControllerMainMenu>(shellState().current);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->countdown, 1);
    EXPECT_TRUE(shellState().frontEnd);
    EXPECT_TRUE(entryLog().empty());
}

// The counterpart of the unlock check in the first test: the game controller is still reached, but
// none of the starting characters is unlocked.
TEST_F(ShellTest, NoUnlocksWhileAReplayPlays) {
    GameInstance instance;
    ASSERT_TRUE(startGame(instance, true));
    for (int32_t character : kStartUnlockedCharacters) EXPECT_FALSE(GameData::GetCharUnlocked(character));
}

// Loading the player data leaves the title off, and unlocking character 1 is enough to turn it on.
TEST_F(ShellTest, ExpansionTitleFollowsTheSettings) {
    LoadPlayerDataXML(false);
    EXPECT_FALSE(ExpansionTitleShown());
    GameData::SetCharUnlocked(1, true);
    EXPECT_TRUE(ExpansionTitleShown());
}

// Never sets a game controller, so RunStartupFrames can end only by its limit. The update count
// shows how many frames really ran.
class StuckApplication final : public Application {
public:
    void OnCreate() override {}
    void OnUpdate() override { ++updates; }
    void OnRender() override {}
    int updates = 0;
};

TEST_F(ShellTest, FrameLimitEndsAStartupThatNeverReachesTheGame) {
    GameInstance instance;
    auto app = New<StuckApplication>();
    instance.setDelegate(app);
    instance.Start();
    EXPECT_FALSE(RunStartupFrames(instance, HostLevelGame::kStartupFrameLimit));
    EXPECT_EQ(app->updates, HostLevelGame::kStartupFrameLimit);
}

// The two texts share no item name, so the image table shows which of them was parsed last.
constexpr const char16_t* kGameData =
    u"<bonewaltzer><items><weapon_dagger slot=\"weapon\"/><bomb slot=\"bomb\"/></items></bonewaltzer>";
constexpr const char16_t* kOtherGameData =
    u"<bonewaltzer><items><ring_gold slot=\"ring\"/></items></bonewaltzer>";

TEST_F(ShellTest, InitStartsOnceAndReparsesLater) {
    test::PrintCapture print;
    HostLevelGame game;
    EXPECT_TRUE(game.initGame(kGameData));
    EXPECT_TRUE(game.gameReady());
    EXPECT_EQ(gameStatics().frameCounter, 3);
    EXPECT_EQ(itemImages().count(u"weapon_dagger"), 1u);
    // Emptied here so that the later check sees only what the second init adds.
    entryLog().clear();
    EXPECT_TRUE(game.initGame(kOtherGameData));
    EXPECT_EQ(gameStatics().frameCounter, 3);  // no frames, no lobby
    EXPECT_TRUE(entryLog().empty());
    EXPECT_EQ(itemImages().count(u"weapon_dagger"), 0u);
    EXPECT_EQ(itemImages().count(u"ring_gold"), 1u);
    EXPECT_EQ(print.text(), "");
}

// The unclosed tags make the parse fail. The call returns false and prints the error, yet the
// shell still starts, so a later valid text only has to supply the item data.
TEST_F(ShellTest, ABadFirstTextStillStartsAndAGoodOneReplacesItsItemData) {
    test::PrintCapture print;
    HostLevelGame game;
    EXPECT_FALSE(game.initGame(u"<game><items>"));
    EXPECT_TRUE(game.gameReady());
    EXPECT_NE(print.text().find("OssarLevel error - Failed to parse XML: "), std::string::npos);
    EXPECT_EQ(itemImages().count(u"weapon_dagger"), 0u);
    EXPECT_TRUE(game.initGame(kGameData));
    EXPECT_EQ(itemImages().count(u"weapon_dagger"), 1u);
}

}  // namespace
}  // namespace ossar
