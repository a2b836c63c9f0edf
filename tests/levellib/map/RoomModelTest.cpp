/*
 * Checks the geometry of rooms: rectangles, rooms with a door and blobs made of single cells,
 * along with the wall runs and rectangle questions they rest on. Widths and heights count steps,
 * so a rectangle of width 2 covers three cells. Blobs are compared with answers worked out afresh
 * from their cells, after each change and after several changes in a row, because an answer given
 * before a change must not outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "levellib/map/BlobRoom.h"
#include "levellib/map/RoomData.h"
#include "levellib/map/RoomWithDoor.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class RoomModelTest : public test::LevelTest {};

using Seg = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;  // start x, y, length, run, facing

// Turns the wall runs into tuples, which can be compared as whole lists and keep the order in
// which the room gives them.
std::vector<Seg> segsOf(const RoomBase& room) {
    const StackEx3 segs = room.GetPortalSegs();
    std::vector<Seg> out;
    for (int32_t i = 0; i < segs.Length(); ++i) {
        const PortalSeg& s = *segs.Get(i);
        out.emplace_back(s.start.x, s.start.y, s.length, s.runDirection, s.facing);
    }
    return out;
}

std::tuple<int32_t, int32_t, int32_t, int32_t> fields(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

TEST_F(RoomModelTest, RectRoomCellsAndWallRuns) {
    const RectRoom room(Rect(-3, -3, 6, 6));
    EXPECT_TRUE(room.IsWall(-3, 0));
    EXPECT_TRUE(room.IsWall(-3, -3));
    EXPECT_FALSE(room.IsWall(0, 0));
    EXPECT_TRUE(room.IsInterior(-2, -2));
    EXPECT_FALSE(room.IsInterior(-3, -2));
    EXPECT_TRUE(room.IsOutside(4, 0));
    // Runs come in the order top, right, bottom, left and leave out the corners. The top one
    // starts at x -2 and its 4 steps end at x 2, between corners at -3 and 3. Facing points out of
    // the room: 3 is up, 0 right, 1 down and 2 left.
    EXPECT_EQ(segsOf(room),
              (std::vector<Seg>{{-2, -3, 4, 0, 3}, {3, -2, 4, 1, 0}, {-2, 3, 4, 0, 1}, {-3, -2, 4, 1, 2}}));
    EXPECT_EQ(segsOf(RectRoom(Rect(10, 20, 4, 3))),
              (std::vector<Seg>{{11, 20, 2, 0, 3}, {14, 21, 1, 1, 0}, {11, 23, 2, 0, 1}, {10, 21, 1, 1, 2}}));
    // One step wide, the room has no interior, so even its long sides, where 4 - 2 = 2 steps would
    // fit, give no run.
    EXPECT_TRUE(segsOf(RectRoom(Rect(0, 0, 1, 4))).empty());
}

TEST_F(RoomModelTest, DoorSplitsItsWallRun) {
    const RoomWithDoor room(Rect(-3, -3, 6, 6), Rect(0, -3, 0, 0));
    // A door cell is none of the three kinds, so code that tests for just one of them will not
    // find it.
    EXPECT_FALSE(room.IsWall(0, -3));
    EXPECT_FALSE(room.IsInterior(0, -3));
    EXPECT_FALSE(room.IsOutside(0, -3));
    const std::vector<Seg> segs = segsOf(room);
    ASSERT_EQ(segs.size(), 5u);
    // The top run from x -2 to 2 loses the door at 0 and becomes -2 to -1 and 1 to 2, each one
    // step long. With the three other sides that makes five runs.
    EXPECT_EQ(segs[0], Seg(-2, -3, 1, 0, 3));
    EXPECT_EQ(segs[1], Seg(1, -3, 1, 0, 3));
    // This door covers x 3 to 5 and sticks out past the room's right wall at 4.
    EXPECT_THROW(RoomWithDoor(Rect(0, 0, 4, 4), Rect(3, 0, 2, 0)), GameError);
}

TEST_F(RoomModelTest, BlobCellsBoundsAndShapes) {
    BlobRoom blob;
    // Without cells the smallest and largest coordinates keep their starting values, 999999999 and
    // -999999999, and their difference is the negative size.
    EXPECT_EQ(fields(*blob.GetBounds()), std::make_tuple(999999999, 999999999, -1999999998, -1999999998));
    blob.AddRect(0, 0, 2, 2);
    blob.AddRect(1, 1, 1, 1);
    // The second rectangle lies wholly within the first, and cells in both count once.
    EXPECT_EQ(blob.GetCells().size(), 9u);
    EXPECT_EQ(blob.GetInteriorPoints().Length(), 1);
    EXPECT_TRUE(blob.IsInterior(1, 1));
    EXPECT_TRUE(blob.IsWall(0, 1));
    EXPECT_EQ(fields(*blob.GetBounds()), std::make_tuple(0, 0, 2, 2));
    const auto plan = blob.ToTilePlan();
    // The plan goes column by column: three cells at x 0, then (1, 0), then (1, 1) at index 4, the
    // only cell with neighbours on all sides.
    EXPECT_EQ(plan[4], (TileData{1, 1, 0}));
    EXPECT_EQ(plan[0], (TileData{0, 0, 100}));

    blob.Translate(Point(10, 0));
    blob.RotateAbout(Point(10, 0));  // a step right becomes a step up
    // A step down becomes a step right, so the columns stay at 10 to 12 while the rows 0 to 2
    // become -2 to 0.
    EXPECT_EQ(fields(*blob.GetBounds()), std::make_tuple(10, -2, 2, 2));
    // Each x becomes 2 * 5 - x, so 10 to 12 turns into -2 to 0.
    blob.MirrorX(5);
    EXPECT_EQ(fields(*blob.GetBounds()), std::make_tuple(-2, -2, 2, 2));
}

// The answers of a blob worked out from its cells alone: a wall cell is a cell of the blob with one
// of its eight neighbours outside it, an interior cell one with none; bounds from the extreme cells.
void expectAnswersOfItsCells(const BlobRoom& blob, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const std::set<std::pair<int32_t, int32_t>> cells(blob.GetCells().begin(), blob.GetCells().end());
    ASSERT_EQ(cells.size(), blob.GetCells().size());  // each cell once
    ASSERT_TRUE(std::is_sorted(blob.GetCells().begin(), blob.GetCells().end()));
    for (int32_t x = left; x <= right; ++x)
        for (int32_t y = top; y <= bottom; ++y) {
            // The loop also looks at the cell itself. That does no harm, because the result only
            // counts for cells that are in the blob.
            bool neighbourOutside = false;
            for (int32_t dx = -1; dx <= 1; ++dx)
                for (int32_t dy = -1; dy <= 1; ++dy) neighbourOutside |= cells.count({x + dx, y + dy}) == 0;
            const bool in = cells.count({x, y}) != 0;
            ASSERT_EQ(blob.IsOutside(x, y), !in) << x << "," << y;
            ASSERT_EQ(blob.IsWall(x, y), in && neighbourOutside) << x << "," << y;
            ASSERT_EQ(blob.IsInterior(x, y), in && !neighbourOutside) << x << "," << y;
        }
    // The same starting values as the blob's own, so that a blob without cells can be compared
    // too.
    int32_t minX = 999999999, minY = 999999999, maxX = -999999999, maxY = -999999999;
    for (const auto& [x, y] : cells) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    ASSERT_EQ(fields(*blob.GetBounds()), std::make_tuple(minX, minY, maxX - minX, maxY - minY));
}

// Shapes with holes, gaps of one cell in a column or a row, lone cells and touching corners.
TEST_F(RoomModelTest, BlobWallsAreCellsWithANeighbourOutside) {
    // A 7 by 7 block with a hole in the middle, so the cells round the hole are walls as well.
    BlobRoom ring;
    ring.AddRect(0, 0, 6, 6);
    ring.RemoveCell(3, 3);
    BlobRoom gaps;
    gaps.AddRect(0, 0, 4, 6);
    gaps.RemoveCell(2, 2);
    gaps.RemoveCell(2, 4);
    gaps.RemoveCell(4, 3);
    // (7, 7) stands alone, while (5, 7) touches the block only at its corner (4, 6).
    gaps.AddCell(7, 7);
    gaps.AddCell(5, 7);
    BlobRoom columns;  // columns broken above and below one another
    columns.AddRect(-2, -2, 0, 5);
    // With the next rectangle this leaves column -1 broken at y -1 alone, beside columns that are
    // whole there.
    columns.AddRect(-1, -4, 0, 2);
    columns.AddRect(-1, 0, 0, 3);
    columns.AddRect(0, -3, 2, 6);
    BlobRoom none;
    for (const BlobRoom* blob : {&ring, &gaps, &columns, &none}) expectAnswersOfItsCells(*blob, -6, -6, 9, 9);
}

using BlobChange = void (*)(BlobRoom&);
// The order matters, as each change works on the cells left by those before it. After the shift,
// the turn and the mirroring the block lies at x -2 to 1 and y 0 to 4, so the removal of (-1, 2)
// hits a cell that exists.
const BlobChange kBlobChanges[] = {
    [](BlobRoom& b) { b.AddRect(0, 0, 4, 3); },
    [](BlobRoom& b) { b.AddCell(1, 1); },       // already there
    [](BlobRoom& b) { b.RemoveCell(50, 50); },  // never there
    [](BlobRoom& b) { b.RemoveCell(2, 1); },
    [](BlobRoom& b) { b.AddCell(2, 1); },
    [](BlobRoom& b) { b.AddCell(6, 2); },
    [](BlobRoom& b) { b.RemoveCell(0, 0); },
    [](BlobRoom& b) { b.Translate(Point(-3, 2)); },
    [](BlobRoom& b) { b.RotateAbout(Point(0, 1)); },
    [](BlobRoom& b) { b.MirrorX(1); },
    [](BlobRoom& b) { b.RemoveCell(-1, 2); },  // just after turns
    [](BlobRoom& b) { b.AddRect(-1, -1, 1, 1); },
    [](BlobRoom& b) { b.AddCell(3000, 3000); },
    [](BlobRoom& b) { b.AddCell(3001, 3000); },
    [](BlobRoom& b) { b.RemoveCell(3000, 3000); },
    [](BlobRoom& b) { b.RemoveCell(3001, 3000); },
};

// Every change after questions gives the answers of the changed cells; a blob spread too wide to
// lay out its box answers from its cells.
TEST_F(RoomModelTest, BlobAnswersFollowEveryChange) {
    BlobRoom blob;
    // Asked while still empty, so the first change already has earlier answers to replace.
    expectAnswersOfItsCells(blob, -8, -8, 8, 8);
    for (const BlobChange change : kBlobChanges) {
        change(blob);
        expectAnswersOfItsCells(blob, -8, -8, 8, 8);
        // A second window round the far cells, which the first one does not reach.
        expectAnswersOfItsCells(blob, 2998, 2998, 3003, 3002);
    }
}

// Changes made one after another without a question between them (a hallway is turned several
// times before it is read) end in the cells and answers of the same changes asked about each time.
TEST_F(RoomModelTest, BlobChangesInARowEndAsWithQuestionsBetween) {
    // Tries every beginning of the list, so a failure names the last change of the shortest row
    // that goes wrong.
    for (size_t last = 0; last < std::size(kBlobChanges); ++last) {
        BlobRoom asked, unasked;
        for (size_t i = 0; i <= last; ++i) {
            kBlobChanges[i](asked);
            // The result is not needed; the question itself makes this blob bring its cells up to
            // date after each change.
            asked.GetCells();
            kBlobChanges[i](unasked);
        }
        EXPECT_EQ(unasked.GetCells(), asked.GetCells()) << last;
        expectAnswersOfItsCells(unasked, -8, -8, 8, 8);
    }
}

TEST_F(RoomModelTest, RandomInteriorPoints) {
    test::DrawRecorder draws;
    BlobRoom ring;
    // Two by two cells, all of them walls.
    ring.AddRect(0, 0, 1, 1);
    EXPECT_EQ(ring.GetRandomInteriorPoint(), nullptr);  // no floor cell: no draw
    EXPECT_TRUE(draws.draws().empty());
    BlobRoom blob;
    blob.AddRect(0, 0, 2, 3);
    const Ref<Point> p = blob.GetRandomInteriorPoint();
    // The interior is (1, 1) and (1, 2), and a single draw picks the index in that list.
    EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
    EXPECT_TRUE(blob.IsInterior(p->x, p->y));
    draws.clear();
    const Ref<Point> q = RectRoom(Rect(4, 5, 6, 3)).GetRandomInteriorPoint();
    // A rectangle draws a column and then a row instead: x 5 to 9 gives 0 to 4, and y 6 to 7 gives
    // 0 to 1.
    EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {0, 1}}));
    EXPECT_TRUE(Rect(5, 6, 4, 1).Contains(*q));
}

TEST_F(RoomModelTest, PortalSegClipAndEnds) {
    PortalSeg run;
    // The arguments are the start, the direction of the run and the facing; the length is set
    // separately.
    run.New(0, 0, 0, 3);
    run.length = 9;
    EXPECT_EQ(fields(*run.GetRect()), std::make_tuple(0, 0, 9, 0));
    PortalSeg inside;
    inside.New(3, 0, 0, 3);
    inside.length = 2;
    const Ref<PortalSeg> clip = run.ClipTo(inside);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(std::make_tuple(clip->start.x, clip->start.y, clip->length), std::make_tuple(3, 0, 2));
    PortalSeg missing;
    missing.New(3, 1, 0, 3);
    // Same direction and facing, but one row lower, so the runs share no cells and there is no
    // clip.
    EXPECT_EQ(run.ClipTo(missing), nullptr);
    PortalSeg up;
    up.New(2, 5, 3, 2);
    up.length = 2;
    // The run goes up from (2, 5) to (2, 3), and its rectangle starts at the upper end to keep the
    // height positive.
    EXPECT_EQ(fields(*up.GetRect()), std::make_tuple(2, 3, 0, 2));
}

// Corner questions against their definitions over the four corners, for rectangles that
// overlap, touch, nest, lie apart or have no extent.
TEST_F(RoomModelTest, CornerQuestionsFollowTheFourCorners) {
    const Rect rects[] = {{0, 0, 6, 6},   {2, 0, 2, 0},   {0, 0, 2, 0},  {5, 0, 2, 0}, {1, 1, 4, 4},
                          {-3, -3, 6, 6}, {6, 6, 3, 3},   {7, -2, 1, 9}, {0, 0, 0, 0}, {3, 3, 0, 0},
                          {-9, 4, 20, 1}, {2, -5, 2, 20}, {1, 0, 4, 6},  {0, 1, 6, 4}, {10, 10, 2, 2}};
    // The far corners are at x + w and y + h themselves, as those cells belong to the rectangle.
    const auto corners = [](const Rect& r) {
        return std::vector<Point>{{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}};
    };
    for (const Rect& a : rects)
        for (const Rect& b : rects) {
            SCOPED_TRACE(testing::Message() << a.x << "," << a.y << "," << a.w << "," << a.h << " / " << b.x
                                            << "," << b.y << "," << b.w << "," << b.h);
            int32_t distance = 999999;
            // Measured both ways, since the nearest corner may belong to either rectangle.
            for (const Point& p : corners(a)) distance = std::min(distance, b.DistanceTo(p));
            for (const Point& p : corners(b)) distance = std::min(distance, a.DistanceTo(p));
            EXPECT_EQ(a.CornerDistance(b), distance);
            bool clear = a.ContainsRect(b);
            // Being contained is not enough: no corner of the outer rectangle may lie in the inner
            // one, as with a door that must not take a room's corner.
            for (const Point& p : corners(a)) clear = clear && !b.Contains(p);
            EXPECT_EQ(a.ContainsClearOfCorners(b), clear);
        }
}

TEST_F(RoomModelTest, RectQueries) {
    EXPECT_EQ(Rect(0, 0, 2, 2).CornerDistance(Rect(2, 2, 3, 3)), 0);
    EXPECT_EQ(Rect(0, 0, 2, 2).CornerDistance(Rect(5, 0, 2, 2)), 3);
    // The first lies on the top edge between the corners, the second covers the corner (0, 0), and
    // the third reaches x 7 and is not contained at all.
    EXPECT_TRUE(Rect(0, 0, 6, 6).ContainsClearOfCorners(Rect(2, 0, 2, 0)));
    EXPECT_FALSE(Rect(0, 0, 6, 6).ContainsClearOfCorners(Rect(0, 0, 2, 0)));
    EXPECT_FALSE(Rect(0, 0, 6, 6).ContainsClearOfCorners(Rect(5, 0, 2, 0)));
    EXPECT_EQ(Rect(2, 3, 4, 5).ToString(), u"[2, 6] x [3, 8]");
    // The distance adds both axes: 2 to the left and 3 below make 5.
    EXPECT_EQ(Rect(0, 0, 4, 4).DistanceTo(Point(-2, 7)), 5);
    const Ref<Point> c = Rect(-3, -3, 5, 5).Center();
    // Half of the odd width 5 counts as 2, and -3 + 2 = -1.
    EXPECT_EQ(std::make_pair(c->x, c->y), std::make_pair(-1, -1));
    // The corners are not put in order, so a second corner up and to the left gives a negative
    // size: 1 - 4 = -3 and 2 - 4 = -2.
    EXPECT_EQ(fields(Rect::FromCorners(4, 4, 1, 2)), std::make_tuple(4, 4, -3, -2));
    EXPECT_TRUE(Rect(0, 0, 4, 4).IsOnEdge(4, 2));
    EXPECT_FALSE(Rect(0, 0, 4, 4).IsOnEdge(5, 2));
    const RoomData data(1, 2, 3, 4, 5, false);
    EXPECT_EQ(fields(*data.GetRect()), std::make_tuple(1, 2, 3, 4));
}

}  // namespace
}  // namespace ossar
