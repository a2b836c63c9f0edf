#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/map/PendingTile.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/WallExits.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class WallExitsTest : public test::LevelTest {};

// A step as (x, y), or none.
using Step = std::optional<std::pair<int32_t, int32_t>>;

Step stepAway(const Point& cell) {
    LevelState& state = levelState();
    Point step(99, 99);
    if (!state.wallExits.StepAway(cell, MapChangeCount(state), step)) return std::nullopt;
    return std::pair(step.x, step.y);
}

struct Case {
    Point cell;
    Step step;
};

std::string where(const Point& cell) {
    return "cell " + std::to_string(cell.x) + ", " + std::to_string(cell.y);
}

// Asked twice in a row, so the second answer comes from memory.
void expectCases(const std::vector<Case>& cases) {
    for (int32_t round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(stepAway(c.cell), c.step) << where(c.cell) << " round " << round;
}

// Row r, column c is the cell (c, r).
const std::vector<std::string> kRoom = {
    "#####  ",  //
    "#...#  ",  //
    "#.~.#,,",  //
    "#...#..",  //
    "#####  ",  //
};

TEST_F(WallExitsTest, ACellWithOnePlainFloorNeighbourStepsAwayFromIt) {
    test::DrawFloor(kRoom);
    expectCases({
        {{4, 1}, Step({1, 0})},   // right wall beside floor
        {{2, 4}, Step({0, 1})},   // bottom wall
        {{0, 2}, Step({-1, 0})},  // left wall
        {{2, 0}, Step({0, -1})},  // top wall
        {{4, 0}, std::nullopt},   // corner: no floor beside it
        {{4, 3}, std::nullopt},   // floor on both sides
        {{4, 2}, Step({1, 0})},   // corridor floor and water are not plain floor
        {{2, 1}, std::nullopt},   // inside: two floor neighbours and water
        {{1, 1}, std::nullopt},   // inside corner: two floor neighbours
        {{9, 9}, std::nullopt},   // far away, no tile at all
        {{3, 2}, std::nullopt},   // two floor neighbours beside the water
    });
}

// A new tile changes the tile change count, so the answers follow the map.
TEST_F(WallExitsTest, AnswersFollowTheMapWhenTilesAreReplaced) {
    test::DrawFloor(kRoom);
    expectCases({{{4, 1}, Step({1, 0})}, {{4, 2}, Step({1, 0})}});
    test::PutTile(5, 1, kTileFloor);
    test::PutTile(3, 2, kTileDirtWall);
    expectCases({{{4, 1}, std::nullopt}, {{4, 2}, std::nullopt}});
    test::PutTile(5, 1, kTileDirtWall);
    test::PutTile(3, 2, kTileFloor);
    expectCases({{{4, 1}, Step({1, 0})}, {{4, 2}, Step({1, 0})}});
}

// Room attempts dig and end pending tiles by the thousand between changes of the map: the map's
// change count moves with every change of the map and with nothing else, so the answers are kept
// across attempts and follow the map.
TEST_F(WallExitsTest, TheMapsChangeCountMovesWithTheMapAlone) {
    test::DrawFloor(kRoom);
    struct Change {
        const char* what;
        void (*run)();
        bool moves;
    };
    const Change changes[] = {
        {"pending tiles where a floor would end an exit, then their ending",
         [] {
             PendingTileRun run;
             run.Make(5, 1, kTileFloor);
             run.Make(5, 1, kTileFloor);
             run.Make(3, 2, kTileDirtWall);
             Tile::NewPending(6, 1, kTileCorridorDirt, kTilesetCrypt);
             CleanUpPendingTiles();
         },
         false},
        {"a clearing without pending tiles", [] { CleanUpPendingTiles(); }, false},
        {"a new floor beside the wall", [] { test::PutTile(5, 1, kTileFloor); }, true},
        {"its death", [] { Level::GetTileAt(5, 1)->Die(); }, true},
        {"a cleared tile", [] { test::PutTile(9, 2, kTileNone); }, true},
        {"a room attempt over the cleared tile, then its ending",
         [] {
             CreateRoom(8, 1, 4, 4, true, -1, false);
             CleanUpPendingTiles();
         },
         true},
    };
    const std::vector<Point> cells = {{4, 1}, {4, 2}, {2, 0}, {5, 1}, {3, 2}, {9, 2}, {10, 2}};
    for (const Change& change : changes) {
        for (const Point& cell : cells) stepAway(cell);
        const int32_t before = MapChangeCount(levelState());
        change.run();
        EXPECT_EQ(MapChangeCount(levelState()) != before, change.moves) << change.what;
        for (const Point& cell : cells) {
            Point away;
            Step expected;
            if (WallExits::StepAwayNow(cell, away)) expected = std::pair(away.x, away.y);
            EXPECT_EQ(stepAway(cell), expected) << change.what << ", " << where(cell);
        }
    }
}

// More cells than are kept, many in one column or one row: every answer the map's own.
TEST_F(WallExitsTest, ManyCellsAnswerAsTheMapDoes) {
    std::vector<Case> cases;
    for (int32_t i = 0; i < 90; ++i) {
        const Point floor = i < 45 ? Point(7, 3 * i) : Point(3 * i, -50);
        test::PutTile(floor.x, floor.y, kTileFloor);
        test::PutTile(floor.x - 1, floor.y, kTileDirtWall);
        cases.push_back({Point(floor.x - 1, floor.y), Step({-1, 0})});
        cases.push_back({Point(floor.x, floor.y + 1), Step({0, 1})});
        cases.push_back({floor, std::nullopt});
    }
    expectCases(cases);
    for (const Case& c : cases) {
        Point step;
        EXPECT_EQ(WallExits::StepAwayNow(c.cell, step), c.step.has_value()) << where(c.cell);
    }
}

}  // namespace
}  // namespace ossar
