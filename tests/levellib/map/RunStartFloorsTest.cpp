// Requests end to end through the run start: a floor depends only on its own request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GenerationFixture.h"
#include "levellib/api/GenerationParameters.h"
#include "levellib/api/RunStart.h"
#include "levellib/game/ControllerGame.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapCreation.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/support/DrawRecorder.h"

namespace ossar {
namespace {

class RunStartFloorsTest : public test::GenerationTest {
protected:
    void SetUp() override {
        test::GenerationTest::SetUp();
        shellState().gameController = New<ControllerGame>();
        shellState().current = shellState().gameController;
    }
    void TearDown() override {
        ResetShellState();
        test::GenerationTest::TearDown();
    }

    // The default request for the floor of the zone, with the seed text.
    static OssarLevel_GenerationParameters requestFor(const char* seedText, int8_t zone, int8_t floor) {
        OssarLevel_GenerationParameters params{};
        MakeDefaultParameters(params);
        params.seedText = seedText;
        params.zone = zone;
        params.floor = floor;
        return params;
    }
    static std::vector<String> floorOf(const OssarLevel_GenerationParameters& params) {
        StartRunAtFloor(params);
        return DumpMap();
    }
};

TEST_F(RunStartFloorsTest, AnEarlierRequestDoesNotChangeTheFloor) {
    OssarLevel_GenerationParameters x{};
    MakeDefaultParameters(x);
    x.seedText = "123";
    x.floor = 3;
    OssarLevel_GenerationParameters y{};
    MakeDefaultParameters(y);
    y.seedText = "9";
    y.zone = 2;
    y.floor = 2;
    y.runFlags = 0x40 | 0x4;
    ItemCountPair bombs{};
    bombs.name = "bomb";
    bombs.count = 5;
    y.itemCounts = &bombs;
    y.numItemCounts = 1;

    const std::vector<String> first = floorOf(x);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(runState().currentLevel, 3);
    floorOf(y);
    EXPECT_EQ(floorOf(x), first);
}

TEST_F(RunStartFloorsTest, LaterZonesAreBuiltByTheirOwnBuilders) {
    for (int8_t zone : {2, 3, 4, 5}) {
        SCOPED_TRACE(int(zone));
        StartRunAtFloor(requestFor("77", zone, 2));
        EXPECT_EQ(runState().currentZone, zone);
        EXPECT_EQ(runState().currentLevel, 2);
        EXPECT_TRUE(IsLayoutPassable());
    }
}

// The map's kept types are those of its tiles after whole floors of every zone.
TEST_F(RunStartFloorsTest, TheMapKeepsTheTypeOfEveryTile) {
    for (int8_t zone : {1, 2, 3, 4, 5}) {
        for (int8_t floor : {1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << "zone " << int(zone) << " floor " << int(floor));
            StartRunAtFloor(requestFor("4242", zone, floor));
            ASSERT_FALSE(levelState().tileMap.IsEmpty());
            test::ExpectTypesKept();
        }
    }
}

// Pending tiles step the random source by plan unless an observer sees the draws: a request
// with an observer installed makes every draw and must build the same floor, leaving the source
// in the same state.
TEST_F(RunStartFloorsTest, AnObservedRequestBuildsTheSameFloor) {
    for (int8_t zone : {1, 2, 3, 4}) {
        for (int8_t floor : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "zone " << int(zone) << " floor " << int(floor));
            const OssarLevel_GenerationParameters params = requestFor("980", zone, floor);
            const std::vector<String> stepped = floorOf(params);
            const RandomState afterStepped = randomState();
            test::DrawRecorder recorder;
            EXPECT_EQ(floorOf(params), stepped);
            EXPECT_EQ(randomState().randomSeed, afterStepped.randomSeed);
            EXPECT_EQ(randomState().savedRandomSeed, afterStepped.savedRandomSeed);
            EXPECT_FALSE(recorder.draws().empty());
        }
    }
}

}  // namespace
}  // namespace ossar
