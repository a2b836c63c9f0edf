/*
 * Checks how the Audio functions turn a song position and a table of beat times into beat indices,
 * distances and fractions, and how a fixed beat replaces that lookup. The tests share the statics
 * behind beatClock(), gameStatics() and the settings document, writing them directly before asking
 * Audio. Two further tests cover what a map reset and GameInitGlobals leave in those statics.
 */
#include <gtest/gtest.h>

#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class BeatClockTest : public test::LevelTest {
protected:
    void SetUp() override {
        test::LevelTest::SetUp();
        ResetGameDataStatics();
        // The loaded document supplies the "game" element that setting() writes to, so loading has
        // to follow the reset and come before a test changes a setting.
        LoadPlayerDataXML(true);
    }
    void TearDown() override {
        ResetGameDataStatics();
        test::LevelTest::TearDown();
    }
    static void setting(const char16_t* name, const char16_t* value) {
        settingsDocument()->GetChild(u"game")->SetAttribute(name, value);
    }
    // The song position of the current frame.
    static void songAt(int32_t position) {
        // A cached position is reused while cacheFrame equals the frame counter. Setting both
        // makes Audio answer from this position and not from a running song, until the counter
        // moves on.
        beatClock().cachedPosition = position;
        beatClock().cacheFrame = gameStatics().frameCounter;
    }
};

TEST_F(BeatClockTest, SongPositionFromLatencySettings) {
    EXPECT_EQ(Audio::GetSongPosition(), 0);
    // Moving to the next frame makes the cached position stale, so the second call works it out
    // again and stamps the new frame.
    ++gameStatics().frameCounter;
    EXPECT_EQ(Audio::GetSongPosition(), 0);
    EXPECT_EQ(beatClock().cacheFrame, gameStatics().frameCounter);
}

TEST_F(BeatClockTest, PositionOnlyMovesForward) {
    setting(u"audioLatency", u"30");
    // The cached position starts at -1. A latency of 30 would put the song behind that, so the old
    // value stands.
    EXPECT_EQ(Audio::GetSongPosition(), -1);
}

TEST_F(BeatClockTest, IndicesAndDistancesOnATable) {
    beatClock().beats = {100, 200, 300};
    songAt(250);
    // At 250 the next beat is 300, index 2. Offsets are held inside the table: 5 stays at index 2
    // and -4 stops at 0.
    EXPECT_EQ(Audio::GetBeatIndexFromNow(0), 2);
    EXPECT_EQ(Audio::GetBeatIndexFromNow(5), 2);
    EXPECT_EQ(Audio::GetBeatIndexFromNow(-4), 0);
    // Distances are beat time minus position: 200 - 250 = -50. Index 9 is held to the last beat,
    // giving 300 - 250 = 50.
    EXPECT_EQ(Audio::GetMsToBeat(1), -50);
    EXPECT_EQ(Audio::GetMsToBeat(9), 50);
    EXPECT_EQ(Audio::GetCurrentBeatLength(), 100);
    EXPECT_EQ(Audio::GetClosestBeatNum(), 2);  // a tie keeps the current beat
    // The position is 50 into the 100 between beats 200 and 300.
    EXPECT_FLOAT_EQ(Audio::GetBeatFraction(), 0.5f);
    EXPECT_FALSE(Audio::IsNearerPreviousBeat());
    EXPECT_FALSE(Audio::HasSongEnded());
    songAt(301);
    EXPECT_TRUE(Audio::HasSongEnded());
}

TEST_F(BeatClockTest, LoopingTakesTheShorterWayAcrossTheLoopPoint) {
    BeatClock& clock = beatClock();
    clock.beats = {100, 200, 300};
    clock.looping = true;
    clock.songLength = 400;
    songAt(390);
    EXPECT_EQ(Audio::GetBeatIndexFromNow(1), 1);  // 3 + 1 wraps to 1
    EXPECT_EQ(Audio::GetMsToBeat(0), 110);        // -290 + 400
    // 300 - 390 is -90. Going round the loop would be -90 + 400 = 310, which is farther, so the
    // plain difference is kept.
    EXPECT_EQ(Audio::GetMsToBeat(2), -90);
}

TEST_F(BeatClockTest, EmptyTableAnswersWithoutReadingOrDividing) {
    BeatClock& clock = beatClock();
    for (bool looping : {false, true}) {
        clock.looping = looping;
        // With no beats the answer for offset 0 is -1, which is not a usable index, while a
        // negative offset is still raised to 0.
        EXPECT_EQ(Audio::GetBeatIndexFromNow(0), -1);
        EXPECT_EQ(Audio::GetBeatIndexFromNow(-3), 0);
        EXPECT_EQ(Audio::GetMsToBeat(0), 0);
        EXPECT_EQ(Audio::GetMsToBeat(-1), 0);
        EXPECT_FALSE(Audio::HasSongEnded());
        EXPECT_FALSE(Audio::IsPastLastBeat());
        // The length falls back to 1 and not 0, so it can serve as a divisor for the beat
        // fraction.
        EXPECT_EQ(Audio::GetCurrentBeatLength(), 1);
        EXPECT_EQ(Audio::GetCurrentBeatNumber(0), 0);
        EXPECT_EQ(Audio::GetClosestBeatNum(), 0);
        EXPECT_EQ(Audio::GetBeatFraction(), 0.0f);
    }
}

TEST_F(BeatClockTest, FixedBeat) {
    EXPECT_FALSE(Audio::HasFixedBeat());
    // -64 means that no fixed beat is set, and advancing leaves it alone. After StartFixedBeat the
    // count stands at 1, so the first advance gives 2.
    EXPECT_EQ(Audio::AdvanceFixedBeat(), -64);
    Audio::StartFixedBeat();
    EXPECT_EQ(Audio::AdvanceFixedBeat(), 2);
    EXPECT_EQ(Audio::GetClosestBeatNum(), 2);
    EXPECT_EQ(Audio::GetBeatNumberOrFixed(0, true), 2);
    // With false the fixed beat is passed over and the empty beat table gives -1.
    EXPECT_EQ(Audio::GetBeatNumberOrFixed(0, false), -1);
    Audio::ClearFixedBeat();
    EXPECT_EQ(Audio::GetFixedBeat(), -64);
}

struct MapStateCase {
    int32_t runFlags;
    bool replay;
    bool lobbyMove;
    int32_t level;
    int32_t fixedBeat;
};

TEST_F(BeatClockTest, MapResetChoosesTheFixedBeat) {
    // The flag 0x200 starts a fixed beat at 1 unless a replay is playing. Separately, lobbyMove
    // does so on levels -2, -12 and -22, but not -23. The last row has both: the replay rules out
    // the flag, yet the lobby level still gives 1.
    const MapStateCase cases[] = {
        {0x200, false, false, 1, 1}, {0x200, true, false, 1, -64}, {0, false, true, -2, 1},
        {0, false, true, -12, 1},    {0, false, true, -23, -64},   {0, false, false, -2, -64},
        {0x200, true, true, -22, 1},
    };
    for (const auto& c : cases) {
        runState().runFlags = c.runFlags;
        runState().currentLevel = c.level;
        gameStatics().replayPlaying = c.replay;
        setting(u"lobbyMove", c.lobbyMove ? u"true" : u"false");
        // These values differ from the expected ones in every pass, so a reset that skipped them
        // would show.
        beatClock().levelBeatCounter = 9;
        beatClock().perMapIndex = 4;
        Level::ResetMapState();
        EXPECT_EQ(beatClock().fixedBeat, c.fixedBeat) << c.runFlags << " " << c.level;
        EXPECT_EQ(beatClock().levelBeatCounter, 0);
        EXPECT_EQ(beatClock().perMapIndex, -1);
        EXPECT_EQ(beatClock().playerBeats, (std::array<int32_t, 4>{-1, -1, -1, -1}));
    }
    runState().runFlags = 0x200;
    gameStatics().replayPlaying = false;
    Level::ResetMapState();
    EXPECT_EQ(Audio::GetClosestBeatNum(), 1);
}

TEST_F(BeatClockTest, StartValuesOfTheStatics) {
    randomState().randomSeed = 77;
    randomState().savedRandomSeed = -1;
    GameInitGlobals();
    const RandomState& random = randomState();
    EXPECT_EQ(random.randomSeed, 1234);
    EXPECT_EQ(random.savedRandomSeed, 0);
    RandomIntInRange(0, 9);
    // A saved seed of 0 differs from -1, the value for no saved seed, so the first draw takes it
    // up and 1234 is passed over.
    EXPECT_EQ(static_cast<uint32_t>(randomState().randomSeed), lcgNext(0));  // the first draw starts from 0
    const GameStatics& statics = gameStatics();
    EXPECT_EQ(statics.players.size(), 4u);
    EXPECT_EQ(statics.numPlayers, 1);
    EXPECT_EQ(statics.bossNumber, 1);
    EXPECT_EQ(statics.spellSlots[1], u"spell_none");
    EXPECT_EQ(statics.specialRoomSlots[15], -1);
    const RunState& run = runState();
    EXPECT_EQ(std::make_tuple(run.currentDepth, run.currentZone, run.currentLevel), std::make_tuple(1, 1, 1));
    EXPECT_EQ(std::make_tuple(run.forcedBoss, run.ghostDepth, run.ghostFloor, run.runSeed),
              std::make_tuple(-1, -1, -1, -1));
    EXPECT_EQ(beatClock().fixedBeat, -64);
    EXPECT_EQ(beatClock().cachedPosition, -1);
}

}  // namespace
}  // namespace ossar
