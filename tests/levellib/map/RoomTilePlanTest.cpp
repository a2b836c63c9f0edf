/*
 * Checks the ordered lists of cell and type entries that room planning gives for a position, size,
 * kind and up to two door cells. Sizes run from edge to edge, so a room of w by h covers w + 1 by
 * h + 1 cells. Some tests compare the exact list, others fold it into a map from cell to type and
 * look at chosen cells. The planner that does all in one call must match the shape, outline and
 * interior steps run in that order from the same seed. Kind 7 differs: planning it changes the
 * tile map at once, and its list holds the interior alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "levellib/map/Level.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/RoomTilePlan.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawRecorder;

class RoomTilePlanTest : public test::LevelTest {};

// The type planned for each cell (the last entry wins), for picture-like checks.
std::map<std::pair<int32_t, int32_t>, int32_t> typesOf(const TilePlan& plan) {
    std::map<std::pair<int32_t, int32_t>, int32_t> types;
    for (const TileData& e : plan) types[{e.x, e.y}] = e.type;
    return types;
}

int32_t typeAt(const std::map<std::pair<int32_t, int32_t>, int32_t>& types, int32_t x, int32_t y) {
    const auto found = types.find({x, y});
    // -2 stands for a cell the plan never lists. Looking it up with operator[] on a mutable map
    // would give 0 instead, which is the floor type.
    return found == types.end() ? -2 : found->second;
}

TEST_F(RoomTilePlanTest, PlainRoomListsOutlineThenInteriorInOrder) {
    DrawRecorder draws;
    const TilePlan plan = PlanRoomTiles(0, 0, 4, 3, 0, -1, -1, -1, -1, false, 100);
    // The top and bottom cells come in pairs for x = 0 to 4, then the left and right cells for y =
    // 1 and 2, so no corner is repeated: 10 + 4 outline entries. The 3 by 2 interior follows
    // column by column.
    const TilePlan expected = {
        {0, 0, 100}, {0, 3, 100}, {1, 0, 100}, {1, 3, 100}, {2, 0, 100}, {2, 3, 100}, {3, 0, 100},
        {3, 3, 100}, {4, 0, 100}, {4, 3, 100}, {0, 1, 100}, {4, 1, 100}, {0, 2, 100}, {4, 2, 100},
        {1, 1, 0},   {1, 2, 0},   {2, 1, 0},   {2, 2, 0},   {3, 1, 0},   {3, 2, 0},
    };
    EXPECT_EQ(plan, expected);
    EXPECT_TRUE(draws.draws().empty());
}

TEST_F(RoomTilePlanTest, PlanInGivenStorageIsTheFreshPlanWhateverItHeldBefore) {
    struct Case {
        int32_t w, h, kind;
    };
    // Kinds with and without an outline, an empty kind, after larger and smaller plans.
    const Case cases[] = {{8, 7, 0}, {3, 3, 0}, {4, 4, 4}, {6, 8, 3}, {3, 3, 5}, {5, 5, 6}, {2, 2, 10}};
    // The entry at (99, 99) is outside every room below, so a planner that appended to old
    // contents would fail in the first case. Kind 1 is not among the cases because its plan
    // depends on a draw, and two calls in a row could differ.
    TilePlan reused{{99, 99, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PlanRoomTiles(reused, 1, 2, c.w, c.h, c.kind, -1, -1, -1, -1, false, 100);
        EXPECT_EQ(reused, PlanRoomTiles(1, 2, c.w, c.h, c.kind, -1, -1, -1, -1, false, 100));
    }
}

TEST_F(RoomTilePlanTest, ShapeThenOutlineThenInteriorIsTheWholePlanWithTheDrawInTheShapeStep) {
    struct Case {
        int32_t kind;
        size_t draws;
    };
    // Kind 7 can't join these cases: it puts tiles on the map while planning, and the map must
    // still be empty at the end.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{3, 0}, Case{4, 0}, Case{5, 0}, Case{6, 0},
                         Case{8, 0}, Case{10, 0}}) {
        SCOPED_TRACE(c.kind);
        TilePlan whole;
        {
            test::RandomStateGuard seed(7, -1);
            PlanRoomTiles(whole, 0, 0, 6, 8, c.kind, 0, 3, 0, 4, true, 100);
        }
        // The same seed as for the whole plan, so that kind 1 draws the same pillar type in both.
        test::RandomStateGuard seed(7, -1);
        DrawRecorder draws;
        const RoomInterior room = PlanRoomShape(0, 0, 6, 8, c.kind, 0, 3, 0, 4, true, 100);
        EXPECT_EQ(draws.draws().size(), c.draws);
        TilePlan visited;
        EXPECT_TRUE(VisitRoomOutline(room, [&visited](const TileData& e) {
            visited.push_back(e);
            return true;
        }));
        TilePlan steps;
        AppendRoomOutline(steps, room);
        EXPECT_EQ(steps, visited);
        AppendRoomInterior(steps, room);
        EXPECT_EQ(steps, whole);
        EXPECT_TRUE(std::equal(visited.begin(), visited.end(), whole.begin()));
        TilePlan listed{{99, 99, 1}};
        ListRoomEntries(listed, room);
        EXPECT_EQ(listed, whole);
        // Still the count taken after the shape step: walking the outline, appending and listing
        // add no draw.
        EXPECT_EQ(draws.draws().size(), c.draws);
        EXPECT_TRUE(levelState().tileMap.IsEmpty());
    }
}

TEST_F(RoomTilePlanTest, OutlineWalkStopsAtTheFirstRefusedEntry) {
    const RoomInterior room = PlanRoomShape(0, 0, 4, 3, 0, -1, -1, -1, -1, false, 100);
    TilePlan outline;
    AppendRoomOutline(outline, room);
    // Five columns give two cells each and two side rows give two each.
    ASSERT_EQ(outline.size(), 14u);
    for (size_t refused = 0; refused < outline.size(); ++refused) {
        TilePlan visited;
        // The visitor stores an entry before it answers, so the refused one is included. With
        // refused = 0 it stores one entry, returns false as 1 > 0, and the walk ends with a list
        // of length 1.
        EXPECT_FALSE(VisitRoomOutline(room, [&](const TileData& e) {
            visited.push_back(e);
            return visited.size() <= refused;
        }));
        EXPECT_EQ(visited, TilePlan(outline.begin(), outline.begin() + static_cast<long>(refused) + 1));
    }
}

TEST_F(RoomTilePlanTest, OutlineOfAFlatRowListsEachCellTwice) {
    TilePlan plan;
    // With h = 0 the top and bottom rows are both y = 0, and there are no side rows between them.
    AppendRectOutline(plan, 0, 0, 1, 0, 7);
    EXPECT_EQ(plan, (TilePlan{{0, 0, 7}, {0, 0, 7}, {1, 0, 7}, {1, 0, 7}}));
}

TEST_F(RoomTilePlanTest, PillarRoomDrawsOnceAndUsesCatacombPillarsOnZero) {
    struct Case {
        uint32_t draw;
        int32_t pillar;
    };
    for (const Case c : {Case{0, 108}, Case{0xFFFFFF, 100}}) {
        SCOPED_TRACE(c.pillar);
        // The guard seeds the state so that the planner's next draw is the chosen raw value, which
        // fixes the pillar type without a search for a seed.
        test::RandomStateGuard seed(test::SeedBeforeDraw(c.draw), -1);
        DrawRecorder draws;
        const TilePlan plan = PlanRoomTiles(0, 0, 3, 3, 1, -1, -1, -1, -1, false, 100);
        ASSERT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 6}}));
        // With w = h = 3 every interior cell is a pillar cell, listed column by column.
        const TilePlan interior(plan.end() - 4, plan.end());
        EXPECT_EQ(interior,
                  (TilePlan{{1, 1, c.pillar}, {1, 2, c.pillar}, {2, 1, c.pillar}, {2, 2, c.pillar}}));
    }
}

TEST_F(RoomTilePlanTest, RoundedCornersStayOpenBesideTheDoors) {
    struct Case {
        int32_t door2X, door2Y;
        bool wide;
        int32_t topRight;
    };
    // The second door (5, 0) lies right above the inner corner (5, 1), but opens it only when the
    // wide flag is set.
    for (const Case c : {Case{-1, -1, false, 100}, Case{5, 0, false, 100}, Case{5, 0, true, 0}}) {
        auto types = typesOf(PlanRoomTiles(0, 0, 6, 5, 2, 1, 0, c.door2X, c.door2Y, c.wide, 100));
        EXPECT_EQ(typeAt(types, 1, 1), 0);  // next to the door (1, 0)
        EXPECT_EQ(typeAt(types, 1, 4), 100);
        EXPECT_EQ(typeAt(types, 5, 4), 100);
        EXPECT_EQ(typeAt(types, 5, 1), c.topRight);
        EXPECT_EQ(typeAt(types, 2, 2), 0);
    }
}

TEST_F(RoomTilePlanTest, ShopCounterCellsOnlyWhenTheRowIsInside) {
    auto tall = typesOf(PlanRoomTiles(0, 0, 6, 8, 3, -1, -1, -1, -1, false, 100));
    EXPECT_EQ(typeAt(tall, 0, 0), 104);
    EXPECT_EQ(typeAt(tall, 2, 3), 3);
    EXPECT_EQ(typeAt(tall, 4, 3), 3);
    EXPECT_EQ(typeAt(tall, 3, 3), 0);
    // With h = 3, row 3 is the bottom outline, so no type 3 cell may appear there.
    const TilePlan low = PlanRoomTiles(0, 0, 6, 3, 3, -1, -1, -1, -1, false, 100);
    for (const TileData& e : low) EXPECT_TRUE(e.type == 104 || e.type == 0) << e.x << "," << e.y;
}

TEST_F(RoomTilePlanTest, CrossRoomOpensColumnsAndRowsAroundTheDoor) {
    // Door on the left edge: two columns and one row either side are floor.
    auto types = typesOf(PlanRoomTiles(0, 0, 6, 6, 8, 0, 3, -1, -1, false, 100));
    // For the door at (0, 3), columns 1 and 2 and rows 2 to 4 are open. Thus (3, 1) is wall, being
    // past column 2 and above row 2, and (5, 5) is wall below row 4.
    EXPECT_EQ(typeAt(types, 2, 1), 0);
    EXPECT_EQ(typeAt(types, 3, 1), 100);
    EXPECT_EQ(typeAt(types, 3, 2), 0);
    EXPECT_EQ(typeAt(types, 5, 4), 0);
    EXPECT_EQ(typeAt(types, 5, 5), 100);
}

TEST_F(RoomTilePlanTest, SealedRoomWritesItsOutlineAtOnceAndKeepsCatacombWalls) {
    struct Case {
        int32_t level, wall;
    };
    for (const Case c : {Case{3, 108}, Case{2, 107}}) {
        SCOPED_TRACE(c.level);
        test::SetFloor(1, c.level);
        // The map is not cleared between cases, so each level gets its own stretch, from x = 30 or
        // x = 20.
        const int32_t ox = 10 * c.level;
        const Tile* catacomb = test::PutTile(ox, 0, 108);
        test::PutTile(ox + 1, 0, 100);
        const TilePlan plan = PlanRoomTiles(ox, 0, 3, 3, 7, -1, -1, -1, -1, false, 100);
        EXPECT_EQ(plan, (TilePlan{{ox + 1, 1, 19}, {ox + 1, 2, 19}, {ox + 2, 1, 19}, {ox + 2, 2, 19}}));
        // Compares the tile object, not its type: on level 3 the new walls are 108 too, so the
        // type alone could not tell a kept tile from a replaced one.
        EXPECT_EQ(Level::GetTileAt(ox, 0), catacomb);
        for (const auto& [x, y] : {std::pair{1, 0}, {3, 0}, {0, 3}, {3, 3}, {0, 1}, {3, 2}})
            EXPECT_EQ(Level::GetTileTypeAt(ox + x, y), c.wall) << x << "," << y;
        // The interior is only planned, not yet on the map.
        EXPECT_EQ(Level::GetTileAt(ox + 1, 1), nullptr);
    }
}

TEST_F(RoomTilePlanTest, OtherPlansAndTheirEmptyKinds) {
    EXPECT_TRUE(PlanRoomTiles(0, 0, 4, 4, 4, -1, -1, -1, -1, false, 100).empty());
    EXPECT_TRUE(PlanRoomTiles(0, 0, 4, 4, 9, -1, -1, -1, -1, false, 100).empty());
    auto boss = typesOf(PlanRoomTiles(0, 0, 4, 4, 6, -1, -1, -1, -1, false, 100));
    EXPECT_EQ(typeAt(boss, 0, 2), 109);
    EXPECT_EQ(typeAt(boss, 2, 2), 14);
    const TilePlan secret = PlanRoomTiles(0, 0, 3, 3, 5, -1, -1, -1, -1, false, 100);
    // As many as the 2 by 2 interior; an outline would add 12 more.
    EXPECT_EQ(secret.size(), 4u);
    auto shop10 = typesOf(PlanRoomTiles(0, 0, 6, 8, 10, -1, -1, -1, -1, false, 100));
    EXPECT_EQ(typeAt(shop10, 6, 8), 104);
    // Kind 3 has type 3 in this cell at the same size, while kind 10 leaves it as floor.
    EXPECT_EQ(typeAt(shop10, 2, 3), 0);
}

}  // namespace
}  // namespace ossar
