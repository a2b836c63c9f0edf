// Every floor that the real shared library builds with the game-data fixture keeps the floor
// invariant: each zone's floors 1 to 4 and every boss arena, over a set of seeds. One test case
// per floor and seed set (50 floors) keeps each case near a minute under the sanitizers.
#include <gtest/gtest.h>

#include <string>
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

class FloorInvariant : public ::testing::TestWithParam<FloorSet> {
protected:
    static void SetUpTestSuite() { library().init(GameDataFixtureText().c_str()); }
};

TEST_P(FloorInvariant, HoldsOverTheSeedSet) {
    const FloorSet& set = GetParam();
    OssarLevel_GenerationParameters record;
    library().makeDefaultParameters(&record);
    record.forcedBoss = static_cast<int8_t>(set.forcedBoss);
    int floorsBuilt = 0;
    for (int i = 0; i < kSeedCount; ++i) {
        const std::string seed = SeedText(i);
        record.seedText = seed.c_str();
        record.zone = static_cast<int8_t>(set.zones[static_cast<size_t>(i) % set.zones.size()]);
        for (int floor : set.floors) {
            record.floor = static_cast<int8_t>(floor);
            const int slot = library().generateLevel(&record);
            const LevelDataView* view = waitForView(slot);
            ASSERT_TRUE(view);
            ASSERT_GT(view->mapGrid.width, 0);
            for (const std::string& fault : FindFloorFaults(*view))
                ADD_FAILURE() << "zone " << int{record.zone} << " floor " << floor << " seed \"" << seed
                              << "\": " << fault;
            library().freeLevel(slot);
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

INSTANTIATE_TEST_SUITE_P(Floors, FloorInvariant, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<FloorSet>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ossar::test
