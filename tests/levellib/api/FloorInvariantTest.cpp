// Every floor that the real shared library builds with the game-data fixture keeps the floor
// invariant: each zone's floors 1 to 4 and every boss arena, over a set of seeds, in each run mode
// that changes what a floor holds (plain, hard, hard with the harder record options, reverse).
// One test case per floor, run mode and seed set (50 floors) keeps each case short.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "levellib/api/LibraryFixture.h"
#include "levellib/support/FloorInvariant.h"
#include "levellib/support/GameDataFixture.h"

namespace ossar::test {
namespace {

// The check on a hand-made view of four cells, two walls and two floors: what stands in a wall or
// on another colliding object is named; wall spiders, fire traps and hidden enemies are not.
TEST(FloorFaults, NameEveryObjectInAWallOrOnAnother) {
    const TileCellView cells[] = {{100, 1, 0}, {100, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    LevelDataView view{};
    view.mapGrid = {0, 0, 4, 1, cells};
    const EnemyView enemies[] = {{0, 0, 7, 1, 0, 255, 0},
                                 {1, 0, 318, 1, 0, 255, 0},
                                 {2, 0, 7, 1, 0, 255, 0},
                                 {2, 0, 115, 1, 0, 255, 0}};
    const ItemView items[] = {{2, 0, "no_item", 0, 0, 0, 0, 0, 1, 0}, {3, 0, "food_1", 0, 0, 0, 0, 0, 0, 0}};
    const TrapView traps[] = {{1, 0, 10, 0}, {0, 0, 2, 0}, {3, 0, 2, 0}};
    const ShrineView shrines[] = {{5, 5, 1, 0}};
    view.enemies = enemies;
    view.numEnemies = 4;
    view.items = items;
    view.numItems = 2;
    view.traps = traps;
    view.numTraps = 3;
    view.shrines = shrines;
    view.numShrines = 1;
    EXPECT_EQ(FindFloorFaults(view), (std::vector<std::string>{
                                         "enemy 7 at (0, 0) stands in a wall of type 100",
                                         "item no_item of kind 1 at (2, 0) shares its cell with enemy 7",
                                         "trap of kind 2 at (0, 0) stands in a wall of type 100",
                                         "shrine of kind 1 at (5, 5) stands where there is no tile",
                                     }));
}

constexpr int kSeedCount = 50;

struct FloorSet {
    const char* name;
    std::vector<int> zones;
    std::vector<int> floors;
    int forcedBoss;  // 0: the run's own boss
};

std::string SeedText(int i) {
    // The seeds the fault was first seen with, then a plain run of numbers.
    static const char* const kFirst[] = {"1", "1000", "16838"};
    return i < 3 ? kFirst[i] : std::to_string(100 + 37 * i);
}

struct RunMode {
    const char* name;
    int32_t runFlags;
    bool harderOptions;  // strongest enemy variants and two minibosses per exit
};

const RunMode kModes[] = {
    {"Plain", 0, false},
    {"Hard", 0x2000, false},
    {"Harder", 0x2000, true},
    {"Reverse", 0x4, false},
};

void ApplyMode(const RunMode& mode, OssarLevel_GenerationParameters& record) {
    record.runFlags = mode.runFlags;
    record.upgradeEnemies = mode.harderOptions ? 1 : 0;
    record.twoMinibossesPerExit = mode.harderOptions ? 1 : 0;
}

void LibraryStarted() {
    static const bool started = (library().init(GameDataFixtureText().c_str()), true);
    (void)started;
}

// Builds one floor and names each fault it has; false when no floor came.
bool ExpectSoundFloor(const OssarLevel_GenerationParameters& record, const std::string& where) {
    const int slot = library().generateLevel(&record);
    const LevelDataView* view = waitForView(slot);
    if (!view) return false;
    EXPECT_GT(view->mapGrid.width, 0) << where;
    for (const std::string& fault : FindFloorFaults(*view)) ADD_FAILURE() << where << ": " << fault;
    library().freeLevel(slot);
    return true;
}

// The requests on which a wall spider and a fake wall once shared a cell.
TEST(FloorInvariantRequests, AWallSpiderKeepsItsWallFromTheFakeWalls) {
    LibraryStarted();
    struct Request {
        const char* seed;
        int zone;
        int floor;
        RunMode mode;
    };
    for (const Request& request :
         {Request{"Oudfl9TcIv", 2, 2, kModes[1]}, Request{"KtOGp9wu8Y", 2, 2, kModes[1]},
          Request{"s159380", 2, 3, kModes[1]}, Request{"Tx53gHNdtV", 2, 1, kModes[2]},
          Request{"s72271", 2, 1, kModes[2]}, Request{"s294003", 2, 3, kModes[2]}}) {
        OssarLevel_GenerationParameters record;
        library().makeDefaultParameters(&record);
        ApplyMode(request.mode, record);
        record.seedText = request.seed;
        record.zone = static_cast<int8_t>(request.zone);
        record.floor = static_cast<int8_t>(request.floor);
        EXPECT_TRUE(ExpectSoundFloor(record, std::string(request.mode.name) + " zone " +
                                                 std::to_string(request.zone) + " floor " +
                                                 std::to_string(request.floor) + " seed " + request.seed));
    }
}

class FloorInvariant : public ::testing::TestWithParam<std::tuple<FloorSet, RunMode>> {
protected:
    static void SetUpTestSuite() { LibraryStarted(); }
};

TEST_P(FloorInvariant, HoldsOverTheSeedSet) {
    const auto& [set, mode] = GetParam();
    OssarLevel_GenerationParameters record;
    library().makeDefaultParameters(&record);
    ApplyMode(mode, record);
    record.forcedBoss = static_cast<int8_t>(set.forcedBoss);
    int floorsBuilt = 0;
    for (int i = 0; i < kSeedCount; ++i) {
        const std::string seed = SeedText(i);
        record.seedText = seed.c_str();
        record.zone = static_cast<int8_t>(set.zones[static_cast<size_t>(i) % set.zones.size()]);
        for (int floor : set.floors) {
            record.floor = static_cast<int8_t>(floor);
            ASSERT_TRUE(ExpectSoundFloor(record, std::string(mode.name) + " zone " +
                                                     std::to_string(record.zone) + " floor " +
                                                     std::to_string(floor) + " seed \"" + seed + "\""));
            ++floorsBuilt;
        }
    }
    EXPECT_EQ(floorsBuilt, kSeedCount * static_cast<int>(set.floors.size()));
}

// One case per zone and floor, and per arena on the last floor of the zones 1 to 4 in turn.
const FloorSet kSets[] = {
    {"Zone1Floor1", {1}, {1}, 0},
    {"Zone1Floor2", {1}, {2}, 0},
    {"Zone1Floor3", {1}, {3}, 0},
    {"Zone1Floor4", {1}, {4}, 0},
    {"Zone2Floor1", {2}, {1}, 0},
    {"Zone2Floor2", {2}, {2}, 0},
    {"Zone2Floor3", {2}, {3}, 0},
    {"Zone2Floor4", {2}, {4}, 0},
    {"Zone3Floor1", {3}, {1}, 0},
    {"Zone3Floor2", {3}, {2}, 0},
    {"Zone3Floor3", {3}, {3}, 0},
    {"Zone3Floor4", {3}, {4}, 0},
    {"Zone4Floor1", {4}, {1}, 0},
    {"Zone4Floor2", {4}, {2}, 0},
    {"Zone4Floor3", {4}, {3}, 0},
    {"Zone4Floor4", {4}, {4}, 0},
    {"Zone5Floor1", {5}, {1}, 0},
    {"Zone5Floor2", {5}, {2}, 0},
    {"Zone5Floor3", {5}, {3}, 0},
    {"Zone5Floor4", {5}, {4}, 0},
    {"CongaArena", {1, 2, 3, 4}, {4}, 1},
    {"DeathMetalArena", {1, 2, 3, 4}, {4}, 2},
    {"ChessArena", {1, 2, 3, 4}, {4}, 3},
    {"OctobossArena", {1, 2, 3, 4}, {4}, 4},
    {"DeadRingerArena", {1, 2, 3, 4}, {4}, 5},
    {"FortissimoleArena", {1, 2, 3, 4}, {4}, 9},
};

INSTANTIATE_TEST_SUITE_P(Floors, FloorInvariant,
                         ::testing::Combine(::testing::ValuesIn(kSets), ::testing::ValuesIn(kModes)),
                         [](const ::testing::TestParamInfo<std::tuple<FloorSet, RunMode>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace ossar::test
