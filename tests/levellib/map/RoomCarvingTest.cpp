/*
 * Checks how rooms and the floor's border are carved, down to the random draws they use.
 * CreateRoom works through a plan of cells and puts tiles either straight into the map or, when
 * its fifth argument is true, into pendingTiles. Draws matter because the same seed has to give
 * the same floor, so many tests fix the seed with RandomStateGuard and read the calls back from
 * DrawRecorder. The map, the pending tiles and the room area are shared through levelState(), so a
 * test that carves at one place repeatedly clears them between rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomTilePlan.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::PictureOf;
using test::RandomStateGuard;
using test::SetFloor;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

class RoomCarvingTest : public test::LevelTest {};

// Counts tiles of the map alone; pending tiles are not in it.
int32_t countType(int32_t type) {
    int32_t n = 0;
    levelState().tileMap.ForEach([&](const Ref<Tile>& t) { n += t->type == type ? 1 : 0; });
    return n;
}

// A seed whose second draw, the liquid roll, is at most 65.
int32_t seedWithLiquidRoll() {
    return test::FindSeed(2,
                          [](const std::vector<uint32_t>& d) { return rangeFromDraw(d[1], 0, 100) <= 65; });
}

TEST_F(RoomCarvingTest, RefusedRoomsGrowTheAreaWithoutDraws) {
    SetFloor(1, 2);
    DrawRecorder draws;
    // A room from x 14 with width 4 reaches x 18, past the area both before and after it grows.
    // The first 100 refusals only raise the count and leave the width at 30.
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(CreateRoom(14, 0, 4, 4, true, -1));
    EXPECT_EQ(levelState().roomAreaMisses, 100);
    EXPECT_EQ(levelState().roomArea.w, 30);
    // The 101st refusal grows the area by one cell on each side, from 30 to 32 wide, and starts
    // the count again.
    EXPECT_FALSE(CreateRoom(14, 0, 4, 4, true, -1));
    const Rect& area = levelState().roomArea;
    EXPECT_EQ(std::make_tuple(area.x, area.y, area.w, area.h), std::make_tuple(-16, -16, 32, 32));
    EXPECT_EQ(levelState().roomAreaMisses, 0);
    // A refusal here must not use up random numbers, or later rooms would come out differently.
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_TRUE(levelState().tileMap.IsEmpty());
}

TEST_F(RoomCarvingTest, RoomAreaIsIgnoredInZoneFourAndOnFloorZero) {
    for (const auto& [zone, level] : {std::pair{4, 2}, std::pair{1, 0}}) {
        SetFloor(zone, level);
        // Both rooms lie far outside the area. The x of 400 and then 100 keeps them apart, since
        // the map is not cleared between the rounds.
        EXPECT_TRUE(CreateRoom(100 * zone, 100, 4, 4, false, 0, false)) << zone;
        EXPECT_EQ(Level::GetTileTypeAt(100 * zone, 100), 100);
    }
}

TEST_F(RoomCarvingTest, StartRoomDrawsLiquidButPlacesNone) {
    struct Case {
        int32_t zone, level, x;
        Ranges ranges;
    };
    // The second room starts at x 8 because the first, at 0 to 5, stays in the map and is counted
    // with it at the end.
    const Case cases[] = {
        {1, 1, 0, {{0, 0}, {0, 100}, {2, 7}, {0, 0}}},
        {2, 3, 8, {{0, 0}, {0, 100}, {2, 7}, {0, 2}, {2, 7}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SetFloor(c.zone, c.level);
        RandomStateGuard seed(seedWithLiquidRoll(), -1);
        DrawRecorder draws;
        ASSERT_TRUE(CreateRoom(c.x, 0, 5, 5, false, 4));
        // The tiles' image draws follow.
        const Ranges ranges = draws.ranges();
        EXPECT_EQ(Ranges(ranges.begin(), ranges.begin() + static_cast<long>(c.ranges.size())), c.ranges);
        EXPECT_EQ(levelState().lastRoomKind, 4);
    }
    // A width of 5 spans 6 cells, so each room has 36: 20 in the outline and 16 inside. Two rooms
    // give 32 floor cells and 40 walls, which shows that no floor cell turned into liquid.
    EXPECT_EQ(countType(0), 32);
    EXPECT_EQ(countType(100), 40);
}

TEST_F(RoomCarvingTest, PlanWithoutPlainCellsStillDrawsTheStart) {
    SetFloor(1, 4);
    RandomStateGuard seed(seedWithLiquidRoll(), -1);
    DrawRecorder draws;
    // A 1 by 1 room has four cells, and all of them are outline.
    EXPECT_TRUE(CreateRoom(0, 0, 1, 1, false, 0));
    // The range {0, -1} is the pick of a start among no plain cells, with a last index of 0 - 1.
    // The draw is made all the same, so the draws after it keep their places.
    const Ranges expected = {{0, 0}, {0, 100}, {2, 7}, {0, 3}, {0, -1}, {0, 15}};
    const Ranges ranges = draws.ranges();
    EXPECT_EQ(Ranges(ranges.begin(), ranges.begin() + 6), expected);
    EXPECT_EQ(countType(100), 4);
}

TEST_F(RoomCarvingTest, LiquidIsCappedByThePlainCellsAndTypedByZone) {
    struct Case {
        int32_t zone, liquid;
    };
    for (const Case c : {Case{1, 4}, Case{2, 8}, Case{4, 17}}) {
        SCOPED_TRACE(c.zone);
        DeletePreviousMap();
        SetFloor(c.zone, 4);
        RandomStateGuard seed(seedWithLiquidRoll(), -1);
        // The inside of a 3 by 2 room is just (1, 1) and (2, 1), so the liquid covers both cells
        // and ends there.
        EXPECT_TRUE(CreateRoom(0, 0, 3, 2, false, 0));
        EXPECT_EQ(Level::GetTileTypeAt(1, 1), c.liquid);
        EXPECT_EQ(Level::GetTileTypeAt(2, 1), c.liquid);
    }
}

TEST_F(RoomCarvingTest, StuckLiquidRefusesTheRoomAndPlacesNothing) {
    // The rounded-corner plan of a 4 x 4 room leaves a plus of five floor cells; liquid that
    // ends in an arm cannot grow further.
    SetFloor(1, 4);
    int32_t refused = 0;
    // Only some seeds lead the liquid into an arm of the plus, so many are tried and the rooms
    // that succeed are passed over.
    for (int32_t s = 1; s <= 200; ++s) {
        DeletePreviousMap();
        RandomStateGuard seed(s, -1);
        if (CreateRoom(0, 0, 4, 4, false, 2)) continue;
        ++refused;
        // This room goes straight into the map, so the refusal has to come before its first tile
        // is placed.
        EXPECT_TRUE(levelState().tileMap.IsEmpty());
    }
    // Without a refused room the check in the loop would never have run.
    EXPECT_GT(refused, 0);
}

TEST_F(RoomCarvingTest, OccupiedCellStopsAPendingRoom) {
    struct Case {
        int32_t x, y, made;
    };
    // The plan lists the 14 outline cells, then the interior column by column.
    for (const Case c : {Case{2, 0, 4}, Case{2, 1, 16}}) {
        SCOPED_TRACE(c.made);
        DeletePreviousMap();
        // The counts below are those of this room alone, so they have to start from nothing.
        levelState().pendingTiles.Clear();
        test::PutTile(c.x, c.y, 0);
        EXPECT_FALSE(CreateRoom(0, 0, 4, 3, true, 0, false));
        // For (2, 1) these are the 14 outline cells and then (1, 1) and (1, 2), which makes 16.
        // The cell (2, 0) is the fifth of the outline, after 4 others.
        EXPECT_EQ(levelState().pendingTiles.Count(), c.made);
        EXPECT_EQ(levelState().pendingTiles.CellCount(), c.made);
        // The map still holds just the tile put there by the test: pending tiles stay out of it.
        EXPECT_EQ(levelState().tileMap.TileCount(), 1);
        EXPECT_EQ(Level::GetTileTypeAt(c.x, c.y), 0);
    }
}

// With each entry of the plan in turn on an occupied cell, a refused room leaves the entries
// before it as pending tiles, and its draws are the first draws of the room carved whole.
TEST_F(RoomCarvingTest, RefusedRoomLeavesTheEntriesBeforeTheOccupiedOneAndTheirDraws) {
    struct Case {
        int32_t kind;
        bool overwriteWalls;
    };
    const RoomDoors doors{2, 0, 3, 0, true};
    SetFloor(1, 3);
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{8, true}}) {
        SCOPED_TRACE(c.kind);
        // Each call starts from the same empty state and the same seed, so the draws of two calls
        // can be compared one by one. A null argument carves the room with nothing in its way.
        const auto carve = [&](const TileData* occupied) {
            DeletePreviousMap();
            levelState().pendingTiles.Clear();
            // Floor is used because a wall would not stop a room that overwrites walls. The tile
            // is placed before the seed is set and the recorder starts, so nothing it draws is
            // counted.
            if (occupied) test::PutTile(occupied->x, occupied->y, kTileFloor);
            RandomStateGuard seed(11, -1);
            DrawRecorder draws;
            const bool made = CreateRoom(0, 0, 4, 3, true, c.kind, doors, 100, c.overwriteWalls, false);
            return std::pair{made, draws.draws()};
        };
        const auto [whole, wholeDraws] = carve(nullptr);
        ASSERT_TRUE(whole);
        // The plan needs the same box, kind and doors as the carved room, or its indexes would not
        // match the order of carving.
        const TilePlan plan = PlanRoomTiles(0, 0, 4, 3, c.kind, 2, 0, 3, 0, true, 100);
        // A 4 by 3 room covers 5 by 4 cells.
        ASSERT_EQ(plan.size(), 20u);
        for (size_t k = 0; k < plan.size(); ++k) {
            SCOPED_TRACE(k);
            const auto [made, draws] = carve(&plan[k]);
            EXPECT_FALSE(made);
            EXPECT_EQ(levelState().pendingTiles.Count(), static_cast<int32_t>(k));
            // Looks at every cell of the plan: the first k are pending, while the occupied one and
            // those after it are not. With k at 0 nothing is pending.
            for (size_t j = 0; j < plan.size(); ++j)
                EXPECT_EQ(levelState().pendingTiles.Get(plan[j].x, plan[j].y) != nullptr, j < k) << j;
            // Keeps the comparison below from reading past the end of the whole room's draws.
            ASSERT_LE(draws.size(), wholeDraws.size());
            EXPECT_TRUE(std::equal(draws.begin(), draws.end(), wholeDraws.begin()));
        }
    }
}

TEST_F(RoomCarvingTest, PendingRoomOverAClearedTileEndsItAndLeavesItsEntry) {
    // The reference keeps the tile alive, so it can still be read after the room has ended it.
    const Ref<Tile> cleared = test::PutTile(2, 0, kTileNone)->self<Tile>();
    EXPECT_TRUE(CreateRoom(0, 0, 4, 3, true, 0, false));
    EXPECT_TRUE(cleared->deleted);
    EXPECT_EQ(Level::GetTileAt(2, 0), cleared.get());  // until a committed tile replaces it
    ASSERT_NE(levelState().pendingTiles.Get(2, 0), nullptr);
    EXPECT_NE(levelState().pendingTiles.Get(2, 0)->type, kTileNone);
}

TEST_F(RoomCarvingTest, OverwritingWallsMakesPendingTilesOverThem) {
    for (const auto& [type, carved] : {std::pair{100, true}, std::pair{0, false}}) {
        DeletePreviousMap();
        levelState().pendingTiles.Clear();
        test::PutTile(2, 0, type);
        // A wall at (2, 0) is carved over and all 20 cells become pending. Floor there still
        // refuses the room, after the 4 cells before it.
        EXPECT_EQ(CreateRoom(0, 0, 4, 3, true, 0, RoomDoors{}, 100, true, false), carved);
        // In both cases the map keeps its tile; the new one exists only as a pending tile.
        EXPECT_EQ(Level::GetTileTypeAt(2, 0), type);
        EXPECT_EQ(levelState().tileMap.TileCount(), 1);
        EXPECT_EQ(levelState().pendingTiles.CellCount(), carved ? 20 : 4);
    }
}

TEST_F(RoomCarvingTest, CatacombWallsAtTheSinglePrecisionThreshold) {
    struct Case {
        int32_t zone;
        uint32_t draw;
        int32_t wall;
    };
    // 2181038 / 2^24 equals 0.13f, so it is not below the chance.
    for (const Case c : {Case{1, 2181038, 100}, Case{1, 2181037, 108}, Case{3, 2181037, 100}}) {
        SCOPED_TRACE(c.draw);
        DeletePreviousMap();
        SetFloor(c.zone, 3);
        // Seeds the generator so that the next draw is the given one, which decides the wall at
        // (0, 0). One step below the threshold gives type 108 in zone 1, while the same draw in
        // zone 3 leaves a plain 100.
        RandomStateGuard seed(test::SeedBeforeDraw(c.draw), -1);
        ASSERT_TRUE(CreateRoom(0, 0, 4, 4, false, -1, false));
        EXPECT_EQ(Level::GetTileTypeAt(0, 0), c.wall);
    }
    EXPECT_EQ(CatacombChance(1), 0.0f);
    EXPECT_EQ(CatacombChance(4), 0.16f);
    EXPECT_EQ(CatacombChance(5), 0.4f);
    // The values are compared exactly, so the expected product has to be worked out in single
    // precision too.
    EXPECT_EQ(CatacombChance(11), 0.04f * 11.0f);
}

TEST_F(RoomCarvingTest, FirstRoomIsKeptApartFromTheRoomList) {
    // The room is returned and also kept as firstRoom, while the rooms list stays empty.
    const Ref<RoomData> first = CreateFirstRoom();
    EXPECT_EQ(first, levelState().firstRoom);
    EXPECT_EQ(std::make_tuple(first->x, first->y, first->w, first->h, first->kind),
              std::make_tuple(-3, -3, 6, 6, 4));
    EXPECT_TRUE(levelState().rooms.empty());
    // The far corner of the room: -3 + 6 = 3, since the width counts steps and not cells.
    EXPECT_EQ(Level::GetTileTypeAt(3, 3), 100);
    const Ref<RoomData> added = AddRoomData(1, 2, 3, 4);
    // No kind was passed, so 4 is what a room gets by default.
    EXPECT_EQ(added->kind, 4);
    EXPECT_EQ(levelState().rooms.back(), added);
}

TEST_F(RoomCarvingTest, BorderCellsAreMadeOncePerNeighbouringTile) {
    // Each of the two tiles has eight neighbours, one of which is the other tile, so each lists 7
    // cells. The two cells above and the two below are listed by both.
    test::DrawFloor({".."});
    const int32_t before = levelState().tileChangeCount;
    CreateIndestructibleBorder();
    // 14 entries for 10 cells: four cells are made twice, their first tile dying.
    EXPECT_EQ(levelState().tileChangeCount - before, 14 + 4);
    EXPECT_EQ(countType(102), 10);
    EXPECT_EQ(PictureOf(-1, -1, 4, 3), (std::vector<std::string>{"BBBB", "B..B", "BBBB"}));
}

// What the border leaves behind, to compare two ways of making it.
struct BorderResult {
    std::vector<test::Draw> draws;
    int32_t changes;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> tiles;  // x, y, type, tileset
    std::vector<std::pair<int32_t, int32_t>> rendered;
    bool operator==(const BorderResult&) const = default;
};

// Makes a border round a fixed floor and collects its traces. The map and the render list are
// emptied first, so two runs with different makers differ only by the maker.
BorderResult borderOf(const std::vector<std::string>& picture, const std::vector<Point>& lone, int32_t zone,
                      void (*makeBorder)()) {
    DeletePreviousMap();
    levelLists().render.Clear();
    SetFloor(zone, 1);
    test::DrawFloor(picture, -2, 3);
    for (const Point& p : lone) test::PutTile(p.x, p.y, kTileFloor);
    // Seeded after the floor is drawn, so both makers start from the same random state whatever
    // the drawing used.
    SeedRandom(77);
    // Taken after the picture is laid out, so only the changes of the border are counted.
    const int32_t before = levelState().tileChangeCount;
    DrawRecorder recorder;
    makeBorder();
    BorderResult result{recorder.draws(), levelState().tileChangeCount - before, {}, {}};
    levelState().tileMap.ForEach(
        [&result](const Ref<Tile>& t) { result.tiles.emplace_back(t->x, t->y, t->type, t->tileset); });
    levelLists().render.ForEachReadOnly(
        [&result](const RenderableObject& object) { result.rendered.emplace_back(object.x, object.y); });
    return result;
}

// Every listing of a border cell made as a whole tile, each replacing the one before.
void borderTileByTile() {
    // The cells are listed before the first border tile is made. Made during the walk, new tiles
    // would join the map being walked and get neighbours of their own.
    TilePlan border;
    levelState().tileMap.ForEach([&border](const Ref<Tile>& tile) {
        for (int32_t ny = tile->y - 1; ny <= tile->y + 1; ++ny)
            for (int32_t nx = tile->x - 1; nx <= tile->x + 1; ++nx)
                if ((nx != tile->x || ny != tile->y) && !Level::GetTileAt(nx, ny))
                    border.push_back({nx, ny, kTileBorder});
    });
    // A cell next to several floor tiles is made several times, in the order listed, and that
    // order fixes the draws.
    for (const TileData& entry : border) New<Tile>()->New(entry.x, entry.y, kTileBorder, -1);
    // Gathered first and changed afterwards, so each cell is judged on the finished border and not
    // on one already partly turned to dirt.
    std::vector<Point> enclosed;
    levelState().tileMap.ForEach([&enclosed](const Ref<Tile>& tile) {
        if (Level::IsEnclosedBorderTile(*tile)) enclosed.emplace_back(tile->x, tile->y);
    });
    for (const Point& p : enclosed) Level::SetTileAt(p.x, p.y, kTileDirtWall, -1);
}

// Only the last tile of a border cell is made as a tile: the same draws in the same order, the
// same change count, tiles and render order as making every listing.
TEST_F(RoomCarvingTest, BorderMakesTheSameFloorAsMakingEveryListedTile) {
    struct Case {
        std::vector<std::string> picture;
        std::vector<Point> lone;  // floor tiles beside the picture
    };
    // The pictures range from a single tile to shapes with gaps inside, open sides and tiles apart
    // from one another, where cells are listed a varying number of times or end up enclosed.
    const std::vector<Case> cases = {
        {{"."}, {}},
        {{"...."}, {}},
        {{".", ".", "."}, {}},
        {{"### ##", "# # # ", "### ##"}, {}},
        {{"#..#", ".  .", "#..#"}, {}},
        {{"  #  ", " ### ", "#####", " ### "}, {}},
        {{"# # #", "     ", "# # #"}, {}},
        {{"##.", "#  ", "## "}, {{2, 6}, {-4, 3}, {0, 2}}},
        // Tiles far out: a wide map, and one too tall to lay out by rows.
        {{"#.#", "..."}, {{3000, -2500}}},
        {{"#.#", "..."}, {{1, 30000000}}},
    };
    for (const auto& [picture, lone] : cases)
        for (const int32_t zone : {1, 3}) {
            // The slow way sets the standard. Each run clears the map itself, so the second does
            // not see the first one's border.
            const BorderResult expected = borderOf(picture, lone, zone, borderTileByTile);
            const BorderResult made = borderOf(picture, lone, zone, CreateIndestructibleBorder);
            EXPECT_EQ(made.draws, expected.draws) << picture[0] << " zone " << zone;
            EXPECT_EQ(made.changes, expected.changes) << picture[0] << " zone " << zone;
            EXPECT_EQ(made.tiles, expected.tiles) << picture[0] << " zone " << zone;
            EXPECT_EQ(made.rendered, expected.rendered) << picture[0] << " zone " << zone;
            // Two empty lists would be equal as well, so this makes sure there was something to
            // compare.
            EXPECT_FALSE(expected.draws.empty());
        }
}

TEST_F(RoomCarvingTest, EnclosedBorderCellsBecomeDirtWalls) {
    test::DrawFloor({"### ##", "# # # ", "### ##"});
    CreateIndestructibleBorder();
    // Rock on all four sides is not needed: (3, 1) has border cells above and below it, and (5, 1)
    // has one on its right.
    EXPECT_EQ(Level::GetTileTypeAt(1, 1), 100);
    EXPECT_EQ(Level::GetTileTypeAt(3, 1), 100);
    EXPECT_EQ(Level::GetTileTypeAt(5, 1), 100);
    // The outermost cells stay border, such as (6, 1), with nothing to its right.
    EXPECT_EQ(Level::GetTileTypeAt(6, 1), 102);
    EXPECT_EQ(Level::GetTileTypeAt(-1, -1), 102);
}

TEST_F(RoomCarvingTest, SarcophagusMapIsOneBorderedRoom) {
    CreateSarcophagusMap();
    EXPECT_EQ(Level::GetTileTypeAt(-9, -5), 100);
    EXPECT_EQ(Level::GetTileTypeAt(0, 0), 0);
    // One step out diagonally from the room's corner at (-9, -5), so the border goes round the
    // corners as well.
    EXPECT_EQ(Level::GetTileTypeAt(-10, -6), 102);
    EXPECT_EQ(levelState().roomArea.w, 2000);
}

}  // namespace
}  // namespace ossar
