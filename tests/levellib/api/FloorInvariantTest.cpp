// Every floor that the real shared library builds with the game-data fixture keeps the floor
// invariant: each zone's floors 1 to 4 and every boss arena, over a set of seeds, in each run mode
// that changes what a floor holds (plain, hard, hard with the harder record options, reverse).
// One test case per floor, run mode and seed set (50 floors) keeps each case short.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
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
    // Three chosen seeds, then a plain run of numbers.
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

// Builds one floor and names each fault it has, then runs the further checks on its view; false
// when no floor came.
bool ExpectSoundFloor(const OssarLevel_GenerationParameters& record, const std::string& where,
                      const std::function<void(const LevelDataView&)>& alsoCheck = {}) {
    const int slot = library().generateLevel(&record);
    const LevelDataView* view = waitForView(slot);
    if (!view) return false;
    EXPECT_GT(view->mapGrid.width, 0) << where;
    for (const std::string& fault : FindFloorFaults(*view)) ADD_FAILURE() << where << ": " << fault;
    if (alsoCheck) alsoCheck(*view);
    library().freeLevel(slot);
    return true;
}

bool HasEnemy(const LevelDataView& view, int16_t typeId, std::optional<std::pair<int, int>> at = {}) {
    for (int32_t i = 0; i < view.numEnemies; ++i) {
        const EnemyView& enemy = view.enemies[i];
        if (enemy.typeId == typeId && (!at || (enemy.x == at->first && enemy.y == at->second))) return true;
    }
    return false;
}

template <class Param>
class FloorSweep : public ::testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() { LibraryStarted(); }
};

// Requests whose floors set fake walls around a wall spider's wall: the spider keeps its cell to
// itself.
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

constexpr int16_t kNoEnemy = -32768;  // an empty start slot

struct SealedRequest {
    const char* seed;
    int zone;
    int floor;
    int32_t runFlags;
    std::array<int16_t, 4> startEnemies;
    int16_t typeId;  // an object that stood on the sealed room's outline, and its cell
    int x;
    int y;
};

std::string Describe(const OssarLevel_GenerationParameters& record) {
    std::string text = "seed \"" + std::string(record.seedText) + "\" zone " + std::to_string(record.zone) +
                       " floor " + std::to_string(record.floor) + " flags " +
                       std::to_string(record.runFlags) + " boss " + std::to_string(record.forcedBoss) +
                       " start enemies";
    for (int16_t id : record.startEnemies) text += " " + std::to_string(id);
    return text;
}

// Sealing the start room around its start enemies walls no object in: what stands on the room's
// outline keeps the floor it stands on there.
TEST(FloorInvariantRequests, ASealedStartRoomWallsInNoObject) {
    LibraryStarted();
    for (const SealedRequest& request :
         {SealedRequest{"79", 3, 3, 0, {0, kNoEnemy, kNoEnemy, kNoEnemy}, 728, 3, 0},
          SealedRequest{"73", 5, 3, 0x2000, {0, 7, 100, 206}, 4, -2, 3}}) {
        OssarLevel_GenerationParameters record;
        library().makeDefaultParameters(&record);
        record.seedText = request.seed;
        record.zone = static_cast<int8_t>(request.zone);
        record.floor = static_cast<int8_t>(request.floor);
        record.runFlags = request.runFlags;
        std::copy(request.startEnemies.begin(), request.startEnemies.end(), record.startEnemies);
        EXPECT_TRUE(ExpectSoundFloor(record, Describe(record), [&](const LevelDataView& view) {
            EXPECT_TRUE(HasEnemy(view, request.typeId, std::pair{request.x, request.y}))
                << Describe(record) << ": enemy " << request.typeId << " left its cell";
            EXPECT_EQ(TileTypeAt(view, request.x, request.y), 0) << Describe(record);
        }));
    }
}

// The start enemies a run may carry into a floor: one list with empty slots, one full.
const std::array<int16_t, 4> kStartLists[] = {{0, kNoEnemy, kNoEnemy, kNoEnemy}, {0, 7, 100, 206}};

using SealedStartRoom = FloorSweep<std::tuple<int, RunMode>>;

// Floors 2 to 4 of a zone (the first floor of a zone has no start enemies), both start lists.
TEST_P(SealedStartRoom, HoldsOverTheSeedSet) {
    const auto& [zone, mode] = GetParam();
    OssarLevel_GenerationParameters record;
    library().makeDefaultParameters(&record);
    ApplyMode(mode, record);
    record.zone = static_cast<int8_t>(zone);
    for (int i = 0; i < kSeedCount; ++i) {
        const std::string seed = std::to_string(60 + 13 * i);
        record.seedText = seed.c_str();
        const auto& start = kStartLists[static_cast<size_t>(i) % std::size(kStartLists)];
        std::copy(start.begin(), start.end(), record.startEnemies);
        for (int floor = 2; floor <= 4; ++floor) {
            record.floor = static_cast<int8_t>(floor);
            ASSERT_TRUE(ExpectSoundFloor(record, std::string(mode.name) + " " + Describe(record)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, SealedStartRoom,
                         ::testing::Combine(::testing::Range(1, 6), ::testing::Values(kModes[0], kModes[1])),
                         [](const ::testing::TestParamInfo<std::tuple<int, RunMode>>& info) {
                             return "Zone" + std::to_string(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

// The last floor of a run, with its band raised onto the stage: every run length that ends there.
TEST(FloorInvariantRequests, TheFinalBossFloorHolds) {
    LibraryStarted();
    constexpr int16_t kFinalBoss = 904;
    struct Final {
        int floor;
        int32_t runFlags;
    };
    for (const Final& final :
         {Final{5, 0x1}, Final{5, 0x2001}, Final{4, 0x41}, Final{5, 0x41}, Final{4, 0x2041}}) {
        OssarLevel_GenerationParameters record;
        library().makeDefaultParameters(&record);
        record.zone = 5;
        record.floor = static_cast<int8_t>(final.floor);
        record.runFlags = final.runFlags;
        for (int i = 0; i < 10; ++i) {
            const std::string seed = std::to_string(500 + 7 * i);
            record.seedText = seed.c_str();
            ASSERT_TRUE(ExpectSoundFloor(record, Describe(record), [&](const LevelDataView& view) {
                EXPECT_TRUE(HasEnemy(view, kFinalBoss)) << Describe(record) << ": not the final floor";
            }));
        }
    }
}

// Records of random fields within their documented ranges, start and carried enemies included.
TEST(FloorInvariantRequests, RandomRecordsHold) {
    LibraryStarted();
    static constexpr int16_t kEnemies[] = {kNoEnemy, 0,   3,   4,   5,   6,   7,   11,  100,
                                           112,      202, 204, 205, 206, 304, 305, 309, 311,
                                           319,      320, 704, 706, 710, 723, 724, 728};
    static constexpr int32_t kFlags[] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x80, 0x400, 0x2000};
    std::mt19937 random(8400);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 300; ++i) {
        OssarLevel_GenerationParameters record;
        library().makeDefaultParameters(&record);
        const std::string seed = "r" + std::to_string(random());
        record.seedText = seed.c_str();
        record.zone = static_cast<int8_t>(pick(1, 5));
        record.floor = static_cast<int8_t>(pick(1, 4));
        record.forcedBoss = static_cast<int8_t>(pick(0, 3) == 0 ? pick(1, 9) : 0);
        record.upgradeEnemies = static_cast<uint8_t>(pick(0, 1));
        record.twoMinibossesPerExit = static_cast<uint8_t>(pick(0, 1));
        record.minibossVariantA = static_cast<uint8_t>(pick(0, 1));
        record.minibossVariantB = static_cast<uint8_t>(pick(0, 1));
        record.shopkeeperDead = static_cast<uint8_t>(pick(0, 1));
        record.runFlags = 0;
        for (int32_t flag : kFlags)
            if (pick(0, 3) == 0) record.runFlags |= flag;
        for (int16_t& id : record.startEnemies) id = kEnemies[pick(0, std::size(kEnemies) - 1)];
        for (int16_t& id : record.carriedEnemies) id = kEnemies[pick(0, std::size(kEnemies) - 1)];
        ASSERT_TRUE(ExpectSoundFloor(record, Describe(record)));
    }
}

using FloorInvariant = FloorSweep<std::tuple<FloorSet, RunMode>>;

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
