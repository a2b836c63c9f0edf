/*
 * Carves corridor segments and lays wires on small drawn floors, then checks the resulting tiles.
 * Carving starts from a cursor kept in the level state and moves it, so successive segments join
 * up; the tests set the cursor first and read it afterwards. Pending segments put their tiles in a
 * separate store instead of the tile map, and must leave the same state whether or not a recorder
 * watches the random draws. The wire tests pin down the route chosen among equally short ones, the
 * side bits on each wire, and that one call for several targets equals a call for each in turn.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

#include "levellib/map/Corridors.h"
#include "levellib/map/Level.h"
#include "levellib/map/Wires.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::PictureOf;

class CorridorsTest : public test::LevelTest {
protected:
    static void SetCursor(int32_t x, int32_t y) { levelState().corridorCursor = Point(x, y); }
    static Point Cursor() { return levelState().corridorCursor; }
};

TEST_F(CorridorsTest, FirstSegmentHasNoSideWallsAtItsStart) {
    SetCursor(0, 0);
    EXPECT_TRUE(CarveCorridorSegment(1, 0, true, false, true, 0, false));
    // The picture starts at (-1, -1): cells (0, 0) and (1, 0) are floor, and the walls stand above
    // and below (1, 0) but not beside the start.
    EXPECT_EQ(PictureOf(-1, -1, 4, 3), (std::vector<std::string>{"  ? ", " ,, ", "  ? "}));
    EXPECT_EQ(Level::GetTileTypeAt(1, -1), 101);
    EXPECT_TRUE(PointsEqual(Cursor(), Point(2, 0)));
}

TEST_F(CorridorsTest, SideWallsSkipFloor) {
    // This floor cell lies where the segment would otherwise put the side wall below (1, 0).
    DrawFloor({"."}, 1, 1);
    SetCursor(0, 0);
    EXPECT_TRUE(CarveCorridorSegment(1, 0, true, false, true, 0, false));
    EXPECT_EQ(Level::GetTileTypeAt(1, 1), 0);
}

TEST_F(CorridorsTest, BlockedSegmentStopsOnTheOccupiedCell) {
    DrawFloor({"#"}, 1, 0);
    SetCursor(0, 0);
    EXPECT_FALSE(CarveCorridorSegment(1, 0, true, false, false, 0, false));
    // The starting cell is carved before the step is refused. With the fifth argument false it
    // gets its side walls too, unlike in the first segment test.
    EXPECT_EQ(PictureOf(0, -1, 2, 3), (std::vector<std::string>{"? ", ",#", "? "}));
    EXPECT_TRUE(PointsEqual(Cursor(), Point(1, 0)));
}

TEST_F(CorridorsTest, SealedKindLaysOneDirtWallAndNeverTests) {
    DrawFloor({"#"}, 0, 1);
    SetCursor(0, 0);
    // The wall drawn at (0, 1) is in the way, yet the call succeeds, leaves that wall as it is and
    // moves the cursor onto it.
    EXPECT_TRUE(CarveCorridorSegment(0, 1, false, false, false, 5, false));
    EXPECT_EQ(PictureOf(-1, 0, 3, 2), (std::vector<std::string>{"???", " # "}));
    EXPECT_EQ(Level::GetTileTypeAt(0, 0), 101);
    EXPECT_TRUE(PointsEqual(Cursor(), Point(0, 1)));
}

TEST_F(CorridorsTest, WideSegmentTestsBothCellsAcross) {
    DrawFloor({"#"}, 1, 1);
    SetCursor(0, 0);
    // The last argument makes the corridor two cells wide, here columns 0 and 1. Only (1, 1) is
    // occupied, but that blocks the whole step, so the free cell (0, 1) stays empty.
    EXPECT_FALSE(CarveCorridorSegment(0, 1, false, false, false, 0, true));
    EXPECT_EQ(PictureOf(-1, 0, 4, 2), (std::vector<std::string>{"?,,?", "  # "}));
    EXPECT_EQ(Level::GetTileAt(0, 1), nullptr);
}

TEST_F(CorridorsTest, PendingSegmentLeavesTheMapAndIgnoresPendingTiles) {
    SetCursor(0, 0);
    EXPECT_TRUE(CarvePendingCorridorSegment(1, 0, true, true, false));
    EXPECT_TRUE(CarvePendingCorridorSegment(-1, 0, true, false, false));  // back over pending tiles
    EXPECT_TRUE(levelState().tileMap.IsEmpty());
    EXPECT_EQ(levelState().pendingTiles.Get(1, 0)->type, 1);
    EXPECT_EQ(levelState().pendingTiles.Get(1, 1)->type, 101);
}

// Pending carvings hold the random source's seeds while a plan is known and hand them back for
// tiles made without one: watched (every draw formed) or not, with either plan known, both or
// neither, they leave the same seeds, pending tiles, cursor and answers.
TEST_F(CorridorsTest, PendingCarvingsLeaveTheSameStateWatchedOrNot) {
    // The four sets cover neither plan, each one alone, and both together.
    const std::vector<int32_t> knownPlans[] = {
        {}, {kTileCorridor}, {kTileCorridorDirt}, {kTileCorridor, kTileCorridorDirt}};
    using Trace = std::tuple<int32_t, int32_t, std::vector<std::tuple<int32_t, int32_t, int32_t>>, int32_t,
                             int32_t, int32_t, std::vector<bool>>;
    for (const std::vector<int32_t>& known : knownPlans)
        for (int32_t seed = 1; seed <= 20; ++seed) {
            // Rebuilds the floor, the pending store, the plans, the seed and the cursor on each
            // call, so that the two runs differ only in whether a recorder exists.
            const auto carvings = [&](bool watched) {
                DrawFloor({".  #", "    ", "  # "}, 2, -1);
                PendingTiles& pending = levelState().pendingTiles;
                pending.Clear();
                pending.plans.Forget();
                // Making a pending tile of a type is what leaves its plan known. The Clear after
                // this loop drops the tiles but keeps the plans, which the next loop confirms.
                for (int32_t type : known) Tile::NewPending(-50, -50, type, -1);
                pending.Clear();
                for (int32_t type : known) EXPECT_NE(pending.KnownPlan(type), nullptr);
                // The seed is set after the plans are made, so draws spent on those tiles cannot
                // shift the compared run.
                test::RandomStateGuard guard(seed, -1);
                std::optional<test::DrawRecorder> recorder;
                if (watched) recorder.emplace();
                SetCursor(0, 0);
                // A braced list is evaluated from left to right, so the segments run in the
                // written order, each from the cursor the one before it left.
                std::vector<bool> open = {
                    CarvePendingCorridorSegment(1, 0, true, true, false),
                    CarvePendingCorridorSegment(0, 1, false, false, true),
                    CarveCorridorSegment(1, 0, true, true, false, 5, false),
                    CarvePendingCorridorSegment(1, 0, true, false, false),
                    CarvePendingCorridorSegment(0, -1, false, false, false),
                };
                CarveCorridorCell(-3, 2, false, true, false, 0, true);
                Trace trace{randomState().randomSeed,
                            randomState().savedRandomSeed,
                            {},
                            pending.Count(),
                            Cursor().x,
                            Cursor().y,
                            open};
                // The cells are collected in visiting order, so two runs with equal tiles in a
                // different order would not compare equal.
                pending.ForEachCell(
                    [&](const TileData& t) { std::get<2>(trace).emplace_back(t.x, t.y, t.type); });
                return trace;
            };
            const Trace watched = carvings(true);
            EXPECT_EQ(carvings(false), watched) << "known plans " << known.size() << " seed " << seed;
        }
}

class WiresTest : public test::LevelTest {};

const std::vector<std::string> kHall = {
    "#########",  //
    "#.......#",  //
    "#.......#",  //
    "#...>...#",  //
    "#.......#",  //
    "#.......#",  //
    "#########",
};

// The cell must hold a tile, as the result is not tested for null. The bits are 1 for right, 2 for
// down and 4 for left, so 5 is a wire joined on both sides.
int32_t bitsAt(int32_t x, int32_t y) { return Level::GetTileAt(x, y)->sideFlags; }

TEST_F(WiresTest, RouteCrossesStairsAndPointsAcrossThem) {
    DrawFloor(kHall);
    EXPECT_TRUE(PlaceWire(Point(2, 3), Point(6, 3)));
    // The stairs keep their own type, while the wires at columns 3 and 5 still point towards them
    // as if the line ran on.
    EXPECT_EQ(Level::GetTileTypeAt(4, 3), 2);
    for (int32_t x : {2, 3, 5, 6}) EXPECT_EQ(Level::GetTileTypeAt(x, 3), 20) << x;
    EXPECT_EQ(bitsAt(2, 3), 1);
    EXPECT_EQ(bitsAt(3, 3), 5);
    EXPECT_EQ(bitsAt(5, 3), 5);
    EXPECT_EQ(bitsAt(6, 3), 4);
}

TEST_F(WiresTest, ReachesATargetBesideAWallButNoOtherCellThere) {
    std::vector<std::string> hall = kHall;
    // Replaces the stairs with floor, so that a route across the middle would be counted in full.
    hall[3][4] = '.';
    DrawFloor(hall);
    EXPECT_TRUE(PlaceWire(Point(2, 2), Point(7, 3)));
    EXPECT_EQ(Level::GetTileTypeAt(7, 3), 20);
    int32_t wires = 0;
    for (int32_t x = 1; x <= 7; ++x)
        for (int32_t y = 1; y <= 5; ++y) {
            if (Level::GetTileTypeAt(x, y) != 20) continue;
            ++wires;
            // These are the outermost floor cells of the hall, next to its walls; the target at
            // (7, 3) is the one exception allowed.
            const bool besideWall = x == 1 || x == 7 || y == 1 || y == 5;
            EXPECT_TRUE(!besideWall || (x == 7 && y == 3)) << x << "," << y;
        }
    EXPECT_EQ(wires, 7);  // a shortest route: 6 steps
}

// Of the many shortest routes over open floor, the wire takes the one whose cells were reached
// first (right, down, left, up from each cell, in the order the cells were reached).
TEST_F(WiresTest, AmongShortestRoutesTheFirstReachedIsLaid) {
    const std::vector<std::string> open = {
        "##########",  //
        "#........#",  //
        "#........#",  //
        "#........#",  //
        "#........#",  //
        "#........#",  //
        "#........#",  //
        "##########",
    };
    struct Case {
        Point source;
        Point target;
        // Index 0 is map row 1 and character 0 is map column 1, so a wire at (2, 2) is character 1
        // of string 1.
        std::vector<std::string> wired;  // rows 1 to 6, columns 1 to 8
    };
    // The order shows in the corners: the first route goes right before down, the second left
    // before up, and the third down before left. A source that is its own target gets a single
    // wire.
    const Case cases[] = {
        {Point(2, 2), Point(7, 5), {"........", ".wwwwww.", "......w.", "......w.", "......w.", "........"}},
        {Point(7, 5), Point(2, 2), {"........", ".w......", ".w......", ".w......", ".wwwwww.", "........"}},
        {Point(7, 2), Point(2, 5), {"........", "......w.", "......w.", "......w.", ".wwwwww.", "........"}},
        {Point(3, 4), Point(3, 4), {"........", "........", "........", "..w.....", "........", "........"}},
    };
    for (const Case& c : cases) {
        DrawFloor(open);
        ASSERT_TRUE(PlaceWire(c.source, c.target));
        std::vector<std::string> wired;
        for (int32_t y = 1; y <= 6; ++y) {
            std::string row;
            for (int32_t x = 1; x <= 8; ++x) row += Level::GetTileTypeAt(x, y) == 20 ? 'w' : '.';
            wired.push_back(row);
        }
        EXPECT_EQ(wired, c.wired) << c.source.x << "," << c.source.y;
    }
}

// Each cell's type and wire sides over the picture's area.
std::vector<std::pair<int32_t, int32_t>> wiring(int32_t w, int32_t h) {
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            // An empty cell gives -1, which keeps it apart from floor, whose type is 0.
            const Tile* tile = Level::GetTileAt(x, y);
            cells.emplace_back(tile ? tile->type : -1, tile ? tile->sideFlags : 0);
        }
    return cells;
}

// Wire from one source to several targets at once lays what a wire to each target in turn lays:
// routes that cross and share cells, targets beside walls or open floor, a target on the way to
// another, the source itself, a repeated target, one that cannot be reached, stairs, and a source
// on a wall (which the first route turns into floor).
TEST_F(WiresTest, WiresToSeveralTargetsLayWhatOneAfterAnotherLays) {
    const std::vector<std::string> hall = {
        "###########",  //
        "#.........#",  //
        "#...#.....#",  //
        "#....>....#",  //
        "#.........#",  //
        "#.#.......#",  //
        "###########",  //
        "#...#......",
    };
    struct Case {
        Point source;
        std::vector<Point> targets;
    };
    // The sources (4, 2) and (10, 3) are walls, and (2, 7) lies beyond the hall's bottom wall. The
    // third case names its own source and repeats (2, 2).
    const Case cases[] = {
        {Point(2, 3), {Point(9, 1), Point(1, 5), Point(9, 5), Point(5, 1)}},
        {Point(5, 4), {Point(7, 3), Point(8, 3), Point(3, 1)}},
        {Point(6, 4), {Point(6, 4), Point(2, 2), Point(2, 2)}},
        {Point(3, 3), {Point(2, 7), Point(9, 2), Point(4, 2)}},
        {Point(4, 2), {Point(5, 2), Point(6, 2), Point(9, 3)}},
        {Point(10, 3), {Point(9, 3), Point(8, 3)}},
    };
    for (const Case& c : cases) {
        DrawFloor(hall);
        // The answer is not checked, since a target may be out of reach; what counts is the map
        // left after the last call.
        for (const Point& target : c.targets) PlaceWire(c.source, target);
        const auto oneAfterAnother = wiring(11, 8);
        // Both ways must start from the same floor, because wires and opened walls left by the
        // first would change the routes of the second.
        DrawFloor(hall);
        PlaceWires(c.source, c.targets);
        EXPECT_EQ(wiring(11, 8), oneAfterAnother) << c.source.x << "," << c.source.y;
    }
}

TEST_F(WiresTest, UnreachableTargetChangesNothing) {
    DrawFloor({"#####", "#...#", "#####"});
    // The cell between them, (2, 1), has walls above and below and is not the target, so no route
    // may use it.
    EXPECT_FALSE(PlaceWire(Point(1, 1), Point(3, 1)));
    EXPECT_EQ(PictureOf(0, 0, 5, 3), (std::vector<std::string>{"#####", "#...#", "#####"}));
}

TEST_F(WiresTest, WiredDoorLooksRightDownAndLeftOnly) {
    // The only floor beside this door is above it, so no bit is set. The second door has floor to
    // the right, below and to the left, giving 1 + 2 + 4 = 7.
    DrawFloor({" . ", "#+#", " # "});
    PlaceWiredDoor(Point(1, 1));
    EXPECT_EQ(Level::GetTileTypeAt(1, 1), 118);
    EXPECT_EQ(bitsAt(1, 1), 0);
    DrawFloor({" # ", ".+.", " . "}, 10, 0);
    PlaceWiredDoor(Point(11, 1));
    EXPECT_EQ(bitsAt(11, 1), 7);
}

}  // namespace
}  // namespace ossar
