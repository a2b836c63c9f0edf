#include <gtest/gtest.h>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::RandomStateGuard;

class SecretRoomsTest : public test::LevelTest {};

std::vector<std::string> block(int32_t w, int32_t h, char fill = '#') {
    return std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), fill));
}

TEST_F(SecretRoomsTest, SizeFollowsTheBlock) {
    struct Case {
        int32_t w, h, roomW, roomH;
    };
    for (const Case c : {Case{5, 5, 4, 4}, Case{4, 5, 3, 4}, Case{5, 4, 4, 3}, Case{4, 4, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        DeletePreviousMap();
        DrawFloor(block(c.w, c.h));
        EXPECT_EQ(FindSecretRoomAt(0, 0), nullptr);
        const Ref<SecretRoomData> room = FindSecretRoomAt(1, 1);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(std::make_tuple(room->x, room->y, room->w, room->h),
                  std::make_tuple(0, 0, c.roomW, c.roomH));
    }
}

TEST_F(SecretRoomsTest, BordersAndDoorsAreNotSolid) {
    for (char odd : {'B', '+'}) {
        DeletePreviousMap();
        std::vector<std::string> rows = block(5, 5);
        rows[3][2] = odd;
        DrawFloor(rows);
        EXPECT_EQ(FindSecretRoomAt(1, 1), nullptr) << odd;
    }
}

TEST_F(SecretRoomsTest, RockRoomOnceARunAndNeverCracked) {
    struct Case {
        bool cracked, rock;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        DeletePreviousMap();
        runState().rockSecretRoomPlaced = false;
        DrawFloor(block(5, 5));
        Level::GetTileAt(3, 2)->cracked = c.cracked;
        RandomStateGuard seed(test::SeedBeforeDraw(0), -1);
        CreateSecretRooms(1);
        ASSERT_EQ(levelState().rooms.size(), 1u);
        const RoomData& room = *levelState().rooms[0];
        EXPECT_EQ(std::make_tuple(room.x, room.y, room.w, room.h), std::make_tuple(0, 0, 4, 4));
        EXPECT_EQ(room.kind, c.rock ? 7 : 5);
        EXPECT_EQ(runState().rockSecretRoomPlaced, c.rock);
        EXPECT_EQ(Level::GetTileTypeAt(2, 2), 19);
    }
}

TEST_F(SecretRoomsTest, CountLimitsAndWarnsWhenShort) {
    DrawFloor(block(5, 5));
    CreateSecretRooms(3);
    EXPECT_EQ(levelState().rooms.size(), 1u);

    DeletePreviousMap();
    DrawFloor(block(16, 5));
    CreateSecretRooms(0);
    EXPECT_EQ(levelState().rooms.size(), 1u);
    CreateSecretRooms(5);
    EXPECT_EQ(levelState().rooms.size(), 4u);
}

}  // namespace
}  // namespace ossar
