#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/ImageDrawPlan.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/PendingTile.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class ImageDrawPlanTest : public test::LevelTest {};

struct SourceState {
    int32_t seed;
    int32_t saved;
    bool operator==(const SourceState&) const = default;
};

SourceState now() { return {randomState().randomSeed, randomState().savedRandomSeed}; }

// A saved seed left over from an earlier draw: a plan without draws must keep it.
constexpr int32_t kEarlierSaved = 77;

SourceState afterNewTile(int32_t seed, int32_t type, int32_t tileset) {
    test::RandomStateGuard guard(seed, kEarlierSaved);
    New<Tile>()->New(0, 0, type, tileset);
    const SourceState state = now();
    DeletePreviousMap();
    return state;
}

SourceState afterPlan(int32_t seed, const ImageDrawPlan& plan) {
    test::RandomStateGuard guard(seed, kEarlierSaved);
    StepByImageDrawPlan(plan);
    return now();
}

SourceState afterPendingTile(int32_t seed, int32_t type, int32_t tileset) {
    test::RandomStateGuard guard(seed, kEarlierSaved);
    Tile::NewPending(0, 0, type, tileset);
    const SourceState state = now();
    CleanUpPendingTiles();
    return state;
}

// Every type in every tileset, over seeds that take both branches of the plain dirt variant and
// the two-step variants: the plan leaves the state a new tile's image draws leave, and an
// unobserved pending tile steps by it.
TEST_F(ImageDrawPlanTest, StepsLeaveTheStateOfTheNewTilesDraws) {
    for (int32_t type = kTileNone; type <= kTilePipeLast; ++type)
        for (int32_t tileset = 0; tileset <= kTilesetZone5; ++tileset) {
            const ImageDrawPlan* plan = ImageDrawPlanFor(type, tileset);
            ASSERT_NE(plan, nullptr) << "type " << type << " tileset " << tileset;
            for (int32_t seed = 1; seed <= 16; ++seed) {
                const SourceState drawn = afterNewTile(seed * 7919, type, tileset);
                EXPECT_EQ(afterPlan(seed * 7919, *plan), drawn) << "type " << type << " tileset " << tileset;
                EXPECT_EQ(afterPendingTile(seed * 7919, type, tileset), drawn)
                    << "type " << type << " tileset " << tileset;
            }
        }
}

// The plain dirt variant's roll on each side of 7 | 8, and at its ends: one draw more exactly
// where the new tile makes one.
TEST_F(ImageDrawPlanTest, PlainDirtStepsOnceMoreExactlyWhenItsRollIsLow) {
    const ImageDrawPlan& plan = *ImageDrawPlanFor(kTileDirtWall, kTilesetCrypt);
    ASSERT_EQ(plan.steps, 2);
    for (const uint32_t roll : {0u, 12201611u, 12201612u, 0xFFFFFFu}) {
        // Two steps before the state whose draw is the roll.
        const int32_t seed =
            static_cast<int32_t>(lcgJump(static_cast<uint32_t>(test::SeedBeforeDraw(roll)), 0xFFFFFFFFu));
        const SourceState drawn = afterNewTile(seed, kTileDirtWall, kTilesetCrypt);
        EXPECT_EQ(afterPlan(seed, plan), drawn) << roll;
        EXPECT_EQ(static_cast<uint32_t>(drawn.saved) >> 8 == roll, rangeFromDraw(roll, 0, 10) <= 7) << roll;
    }
}

TEST_F(ImageDrawPlanTest, NoPlanOutsideTheKnownTypesAndTilesets) {
    const std::pair<int32_t, int32_t> outside[] = {
        {kTileNone - 1, 0}, {kTilePipeLast + 1, 0}, {kTileFloor, -1}, {kTileFloor, kTilesetZone5 + 1}};
    for (const auto& [type, tileset] : outside) EXPECT_EQ(ImageDrawPlanFor(type, tileset), nullptr);
}

TEST_F(ImageDrawPlanTest, ObservedPendingTilesMakeEachDraw) {
    test::DrawRecorder recorder;
    test::RandomStateGuard guard(5, -1);
    Tile::NewPending(0, 0, kTileCorridorDirt, kTilesetCrypt);
    EXPECT_GE(recorder.draws().size(), 2u);
    CleanUpPendingTiles();
}

struct RunCase {
    int32_t zone;
    int32_t level;
    int32_t bossNumber;
};

struct MadeTile {
    RunCase run;
    TileData tile;
    SourceState before;
    SourceState after;
    int32_t changes;
    bool tar;
};

void enter(const RunCase& c) {
    runState().currentZone = c.zone;
    runState().currentLevel = c.level;
    gameStatics().bossNumber = c.bossNumber;
}

// Room attempts one after another, each starting by clearing the pending tiles and each in another
// run state (entered before or after the clearing), then every pending tile against a new tile
// made from the same state on an empty map: a type's plan kept from another run state leaves
// another state. (Zone 3's cells on both sides
// are covered too, though its hot and cold tilesets draw alike today.)
TEST_F(ImageDrawPlanTest, UnobservedPendingTilesOfTheDefaultTilesetStepAsNewTiles) {
    const RunCase runs[] = {{1, 1, 1}, {1, 2, 1}, {2, 2, 1}, {3, 1, 1}, {3, 3, 1},    {4, 2, 1},
                            {5, 3, 1}, {1, 4, 1}, {1, 4, 9}, {3, 5, 1}, {2, -495, 9}, {1, 1, 1}};
    const int32_t types[] = {kTileCorridor,  kTileCorridorDirt, kTileDirtWall,  kTileFloor,
                             kTileWater,     kTileTar,          kTileDoor,      kTileBossFloor,
                             kTileStoneWall, kTileCatacombWall, kTileWireFloor, kTileNone};
    // Zone 3's hot side is y <= 0.
    levelState().hotSideP = 1.0f;
    levelState().hotSideQ = 0.0f;
    LevelState& state = levelState();
    std::vector<MadeTile> made;
    int32_t seed = 11;
    for (size_t i = 0; i < std::size(runs); ++i) {
        // Every other run state is entered only after the clearing, before the first pending tile.
        const RunCase& run = runs[i];
        if (i % 2 == 0) enter(run);
        CleanUpPendingTiles();
        if (i % 2 == 1) enter(run);
        test::RandomStateGuard guard(seed++ * 7919, kEarlierSaved);
        for (int32_t round = 0; round < 3; ++round)
            for (const int32_t type : types) {
                const TileData tile{round, round == 1 ? 4 : -4, type};
                const SourceState before = now();
                const int32_t changes = state.tileChangeCount;
                state.levelHasTar = false;
                Tile::NewPending(tile.x, tile.y, tile.type, -1);
                made.push_back(
                    {run, tile, before, now(), state.tileChangeCount - changes, state.levelHasTar});
            }
    }
    CleanUpPendingTiles();
    for (const MadeTile& m : made) {
        enter(m.run);
        test::RandomStateGuard guard(m.before.seed, m.before.saved);
        const int32_t changes = state.tileChangeCount;
        state.levelHasTar = false;
        New<Tile>()->New(m.tile.x, m.tile.y, m.tile.type, -1);
        const std::string where = "zone " + std::to_string(m.run.zone) + " level " +
                                  std::to_string(m.run.level) + " boss " + std::to_string(m.run.bossNumber) +
                                  " type " + std::to_string(m.tile.type) + " y " + std::to_string(m.tile.y);
        EXPECT_EQ(m.after, now()) << where;
        EXPECT_EQ(m.changes, state.tileChangeCount - changes) << where;
        EXPECT_EQ(m.tar, state.levelHasTar) << where;
        DeletePreviousMap();
    }
}

struct PendingStep {
    SourceState after;
    int32_t changes;
    bool tar;
    int32_t count;
    TileData record;
    bool operator==(const PendingStep&) const = default;
};

// Makes the pending tiles one by one, or in one run, from the seed: the state after each.
std::vector<PendingStep> makePending(const std::vector<TileData>& tiles, int32_t seed, bool inARun) {
    LevelState& state = levelState();
    CleanUpPendingTiles();
    test::RandomStateGuard guard(seed, kEarlierSaved);
    std::optional<PendingTileRun> run;
    if (inARun) run.emplace();
    std::vector<PendingStep> steps;
    for (const TileData& tile : tiles) {
        const int32_t changes = state.tileChangeCount;
        state.levelHasTar = false;
        if (run) {
            run->Make(tile.x, tile.y, tile.type);
        } else {
            Tile::NewPending(tile.x, tile.y, tile.type, -1);
        }
        steps.push_back({now(), state.tileChangeCount - changes, state.levelHasTar,
                         state.pendingTiles.Count(), *state.pendingTiles.Get(tile.x, tile.y)});
    }
    CleanUpPendingTiles();
    return steps;
}

// A run keeps the plans of the last two types: three types taking turns, repeats, types whose
// plan is learnt within the run, tar, a tileset the cell decides (zone 3) and watched draws all
// leave what tile-by-tile pending tiles leave.
TEST_F(ImageDrawPlanTest, ARunOfPendingTilesLeavesWhatTileByTileLeaves) {
    const std::vector<TileData> tiles = {
        {0, 0, kTileCorridor},  {1, 0, kTileCorridorDirt}, {2, 0, kTileCorridorDirt},
        {3, 0, kTileDirtWall},  {4, 0, kTileCorridor},     {5, 0, kTileDirtWall},
        {6, 0, kTileTar},       {7, 0, kTileCorridorDirt}, {7, 0, kTileCorridor},
        {8, 3, kTileFloor},     {9, -3, kTileFloor},       {10, 0, kTileTar},
        {11, 0, kTileCorridor}, {12, 0, kTileWireFloor},   {13, 0, kTileCorridor},
        {14, 0, kTileDirtWall},
    };
    const RunCase runs[] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 1}, {4, 3, 1}, {1, 4, 9}, {5, 2, 1}};
    // Zone 3's hot side is y <= 0.
    levelState().hotSideP = 1.0f;
    levelState().hotSideQ = 0.0f;
    for (const RunCase& run : runs)
        for (const bool watched : {false, true})
            for (int32_t seed = 1; seed <= 4; ++seed) {
                enter(run);
                const std::string where = "zone " + std::to_string(run.zone) + " level " +
                                          std::to_string(run.level) + " seed " + std::to_string(seed) +
                                          (watched ? " watched" : "");
                std::optional<test::DrawRecorder> recorder;
                if (watched) recorder.emplace();
                const std::vector<PendingStep> each = makePending(tiles, seed * 7919, false);
                const std::vector<test::Draw> eachDraws =
                    recorder ? recorder->draws() : std::vector<test::Draw>{};
                if (recorder) recorder->clear();
                EXPECT_EQ(makePending(tiles, seed * 7919, true), each) << where;
                if (recorder) {
                    EXPECT_EQ(recorder->draws(), eachDraws) << where;
                }
            }
}

}  // namespace
}  // namespace ossar
