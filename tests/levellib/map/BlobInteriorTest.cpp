/*
 * Compares a blob room's interior list, read through GetInteriorCells, with the points from
 * GetInteriorPoints, in content and order, first for fixed shapes and then for one room after each
 * of a chain of edits. Another comparison runs a seeded random point search over the blob and over
 * a wrapper of another room class that answers the same shape questions. Both searches must end on
 * the same cell with the same seed. Points are flattened to coordinate pairs so that gtest
 * compares and prints them by value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "levellib/map/BlobRoom.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class BlobInteriorTest : public test::LevelTest {};

std::vector<std::pair<int32_t, int32_t>> listed(const std::vector<Point>& cells) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const Point& p : cells) out.emplace_back(p.x, p.y);
    return out;
}

std::vector<std::pair<int32_t, int32_t>> roomsOwn(const BlobRoom& room) {
    std::vector<std::pair<int32_t, int32_t>> out;
    const StackEx2 points = room.GetInteriorPoints();
    for (int32_t i = 0; i < points.Length(); ++i) out.emplace_back(points.Get(i)->x, points.Get(i)->y);
    return out;
}

// Every shape lists the room's own interior points, in the room's order.
TEST_F(BlobInteriorTest, ListsTheRoomsInteriorPointsInItsOrder) {
    struct Case {
        const char* name;
        std::function<void(BlobRoom&)> shape;
    };
    // The last two AddRect arguments are distances to the far corner, so 0, 0 adds a single cell
    // and 2, 2 a block of three by three.
    const Case cases[] = {
        {"empty", [](BlobRoom&) {}},
        {"one cell", [](BlobRoom& b) { b.AddRect(4, 4, 0, 0); }},
        {"three by three", [](BlobRoom& b) { b.AddRect(0, 0, 2, 2); }},
        {"ring with a hole",
         [](BlobRoom& b) {
             b.AddRect(0, 0, 6, 6);
             b.RemoveCell(3, 3);
         }},
        {"gaps and stray cells",
         [](BlobRoom& b) {
             // The block covers columns 0 to 4 and rows 0 to 6. The removals break column 2 into
             // rows 0 to 1, row 3 and rows 5 to 6; (5, 7) touches the block only at a corner, and
             // (7, 7) touches nothing.
             b.AddRect(0, 0, 4, 6);
             b.RemoveCell(2, 2);
             b.RemoveCell(2, 4);
             b.RemoveCell(4, 3);
             b.AddCell(7, 7);
             b.AddCell(5, 7);
         }},
        {"columns broken above and below",
         [](BlobRoom& b) {
             // Column -1 gets rows -4 to -2 and 0 to 3, so row -1 is missing there while columns
             // -2 and 0 both have it.
             b.AddRect(-2, -2, 0, 5);
             b.AddRect(-1, -4, 0, 2);
             b.AddRect(-1, 0, 0, 3);
             b.AddRect(0, -3, 2, 6);
         }},
        {"tall and wide, negative",
         [](BlobRoom& b) {
             b.AddRect(-30, -5, 25, 3);
             b.AddRect(-12, -40, 4, 50);
         }},
        {"two rooms far apart",
         [](BlobRoom& b) {
             // A few cells stand at either end of a span about 6000 columns wide.
             b.AddRect(-3000, 0, 3, 3);
             b.AddRect(3000, 5, 4, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlobRoom room;
        c.shape(room);
        EXPECT_EQ(listed(room.GetInteriorCells()), roomsOwn(room));
    }
}

// The listed interior follows every change of the room, including changes after a listing.
TEST_F(BlobInteriorTest, TheListFollowsEveryChange) {
    using Change = void (*)(BlobRoom&);
    // The changes pile up on one room, so their order matters: (3, 3) is removed and then put
    // back. The last one names a cell far outside the room, so nothing is removed.
    const Change changes[] = {
        [](BlobRoom& b) { b.AddRect(0, 0, 6, 5); },
        [](BlobRoom& b) { b.RemoveCell(3, 3); },
        [](BlobRoom& b) { b.AddCell(3, 3); },
        [](BlobRoom& b) { b.AddCell(7, 2); },
        [](BlobRoom& b) { b.Translate(Point(-4, 1)); },
        [](BlobRoom& b) { b.RotateAbout(Point(0, 2)); },
        [](BlobRoom& b) { b.MirrorX(1); },
        [](BlobRoom& b) { b.AddRect(-6, -6, 3, 3); },
        [](BlobRoom& b) { b.RemoveCell(50, 50); },
    };
    BlobRoom room;
    EXPECT_EQ(listed(room.GetInteriorCells()), roomsOwn(room));
    for (const Change change : changes) {
        change(room);
        // Listed before any other question about the changed room.
        const std::vector<std::pair<int32_t, int32_t>> cells = listed(room.GetInteriorCells());
        EXPECT_EQ(cells, roomsOwn(room));
        // A repeated listing must match the first, even with GetInteriorPoints called in between.
        EXPECT_EQ(listed(room.GetInteriorCells()), cells);
    }
}

// The blob's shape behind a room of another kind: its random points take the per-call path.
class SameShape : public RoomBase {
public:
    // Holds the blob by reference, so the blob must outlive it; the temporary made in the search
    // test lasts until its comparison is done.
    explicit SameShape(const BlobRoom& blob) : blob_(blob) {}
    bool IsWall(int32_t x, int32_t y) const override { return blob_.IsWall(x, y); }
    bool IsOutside(int32_t x, int32_t y) const override { return blob_.IsOutside(x, y); }
    Ref<Rect> GetBounds() const override { return blob_.GetBounds(); }
    bool IsInterior(int32_t x, int32_t y) const override { return blob_.IsInterior(x, y); }

private:
    const BlobRoom& blob_;
};

struct SearchEnd {
    // Tells a hit on (0, 0) from no hit, since a null result also gives 0 for x and y.
    bool found;
    int32_t x, y;
    int32_t seedAfter;
    bool operator==(const SearchEnd&) const = default;
};

SearchEnd typedSearch(const RoomBase& room, int32_t seed, int32_t type, bool requireFree) {
    test::RandomStateGuard guard(seed, -1);
    const Ref<Point> cell = Level::GetRandomRoomPointOfTileType(room, type, requireFree);
    // The result is built before guard is destroyed, so seedAfter is the seed the search left
    // behind.
    return {cell != nullptr, cell ? cell->x : 0, cell ? cell->y : 0, randomState().randomSeed};
}

// A blob room draws its random points from its kept list: a typed point search ends with the same
// cell and the same state after as over a room that lists its interior for every try.
TEST_F(BlobInteriorTest, TypedPointSearchEndsAsThePerTrySearch) {
    constexpr int32_t kWire = 20;
    struct Case {
        const char* name;
        std::function<void(BlobRoom&)> shape;
        std::vector<Point> wires;
    };
    // In the 7 by 6 rooms (3, 2) is inside, while (0, 2) and (6, 5) lie on the edge. In the hall,
    // (-5, -5) is diagonal to the removed cell.
    const Case cases[] = {
        {"empty", [](BlobRoom&) {}, {}},
        {"wall ring only", [](BlobRoom& b) { b.AddRect(0, 0, 1, 1); }, {Point(0, 0)}},
        {"no cell of the type", [](BlobRoom& b) { b.AddRect(0, 0, 6, 5); }, {}},
        {"one cell of the type", [](BlobRoom& b) { b.AddRect(0, 0, 6, 5); }, {Point(3, 2)}},
        {"type only on the wall", [](BlobRoom& b) { b.AddRect(0, 0, 6, 5); }, {Point(0, 2), Point(6, 5)}},
        {"hall with a hole",
         [](BlobRoom& b) {
             b.AddRect(-8, -3, 14, 4);
             b.AddRect(-8, -12, 4, 10);
             b.RemoveCell(-6, -6);
         },
         {Point(-6, -8), Point(2, -1), Point(-5, -5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlobRoom room;
        c.shape(room);
        for (const Point& p : c.wires) Level::SetTileAt(p.x, p.y, kWire, -1);
        for (bool requireFree : {false, true})
            for (int32_t seed = 1; seed <= 40; ++seed) {
                SCOPED_TRACE(seed);
                // Both sides start from the same seed, so an extra draw on one side can show in
                // seedAfter even when the cells agree.
                EXPECT_EQ(typedSearch(room, seed, kWire, requireFree),
                          typedSearch(SameShape(room), seed, kWire, requireFree));
            }
        // The wires stand in the level's map, not in the room. Left in place, the wire at (3, 2)
        // would give the next case, which uses the same rectangle, a match inside its room.
        for (const Point& p : c.wires) Level::SetTileAt(p.x, p.y, kTileFloor, -1);
    }
}

}  // namespace
}  // namespace ossar
