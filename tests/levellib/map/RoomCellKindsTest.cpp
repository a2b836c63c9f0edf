/*
 * Checks that RoomCellKinds gives a room's own answers on wall, outside and interior cells while
 * asking the room only once for each cell of its box. Cells outside the box are passed on to the
 * room every time. One test compares the answers for several room shapes, the other counts the
 * questions with a blob that keeps a tally.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "levellib/map/BlobRoom.h"
#include "levellib/map/RectRoom.h"
#include "levellib/map/RoomCellKinds.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class RoomCellKindsTest : public test::LevelTest {};

// Counts the questions the room is asked.
class CountingBlob : public BlobRoom {
public:
    // The question is const, so the tally has to be mutable.
    bool IsWall(int32_t x, int32_t y) const override {
        ++asked;
        return BlobRoom::IsWall(x, y);
    }
    mutable int32_t asked = 0;
};

// The shapes include ones with little or nothing inside: a flat rectangle without interior cells
// and a blob without any cells.
std::vector<Ref<RoomBase>> rooms() {
    auto ring = New<BlobRoom>();  // a square with an L hanging off, turned
    ring->AddRect(0, 0, 6, 6);
    ring->AddRect(6, 4, 5, 2);
    ring->AddRect(-3, 5, 3, 6);
    ring->RotateAbout(Point(1, 1));
    auto diagonal = New<BlobRoom>();  // two blocks touching at a corner
    diagonal->AddRect(-5, -5, 2, 2);
    diagonal->AddRect(-2, -2, 3, 1);
    return {New<RectRoom>(Rect(2, 3, 5, 4)), New<RectRoom>(Rect(-1, -1, 1, 0)), ring, diagonal,
            New<BlobRoom>()};
}

// Every answer, asked in changing order inside and around the box, is the room's own.
TEST_F(RoomCellKindsTest, AnswersAsTheRoomInsideAndOutsideTheBox) {
    for (const auto& room : rooms()) {
        // The box is smaller than the area asked about, so both kept and passed-on answers are
        // compared.
        RoomCellKinds cells(*room, -4, -6, 9, 8);
        for (int32_t pass = 0; pass < 3; ++pass)
            for (int32_t x = -10; x <= 14; ++x)
                for (int32_t y = -10; y <= 14; ++y) {
                    // Changes which question comes first at a cell, as the first one may be what
                    // fills the kept answer. For x + y = 4 the passes begin with IsOutside,
                    // IsInterior and IsWall.
                    const int32_t first = (x + y + pass) % 3;
                    for (int32_t k = 0; k < 3; ++k) {
                        switch ((first + k) % 3) {
                            case 0:
                                ASSERT_EQ(cells.IsWall(x, y), room->IsWall(x, y)) << x << "," << y;
                                break;
                            case 1:
                                ASSERT_EQ(cells.IsOutside(x, y), room->IsOutside(x, y)) << x << "," << y;
                                break;
                            default:
                                ASSERT_EQ(cells.IsInterior(x, y), room->IsInterior(x, y)) << x << "," << y;
                        }
                    }
                }
    }
}

TEST_F(RoomCellKindsTest, AsksTheRoomOncePerCellOfTheBox) {
    CountingBlob blob;
    blob.AddRect(0, 0, 4, 3);
    RoomCellKinds cells(blob, -1, -1, 5, 4);
    for (int32_t pass = 0; pass < 4; ++pass)
        for (int32_t x = -1; x <= 5; ++x)
            for (int32_t y = -1; y <= 4; ++y) cells.IsWall(x, y);
    // The box runs from -1 to 5 and from -1 to 4, so it has 7 by 6 cells; three more passes add no
    // questions.
    EXPECT_EQ(blob.asked, 7 * 6);
    // One column outside the box nothing is kept, so asking twice reaches the room twice.
    cells.IsWall(6, 0);
    cells.IsWall(6, 0);
    EXPECT_EQ(blob.asked, 7 * 6 + 2);
}

}  // namespace
}  // namespace ossar
