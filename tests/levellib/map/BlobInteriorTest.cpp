#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "levellib/map/BlobInterior.h"
#include "levellib/map/BlobRoom.h"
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
             b.AddRect(0, 0, 4, 6);
             b.RemoveCell(2, 2);
             b.RemoveCell(2, 4);
             b.RemoveCell(4, 3);
             b.AddCell(7, 7);
             b.AddCell(5, 7);
         }},
        {"columns broken above and below",
         [](BlobRoom& b) {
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
             b.AddRect(-3000, 0, 3, 3);
             b.AddRect(3000, 5, 4, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlobRoom room;
        c.shape(room);
        EXPECT_EQ(listed(BlobInteriorCells(room)), roomsOwn(room));
    }
}

}  // namespace
}  // namespace ossar
