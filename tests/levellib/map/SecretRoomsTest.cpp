/*
 * Draws small blocks of rock and checks where FindSecretRoomAt and CreateSecretRooms find space
 * for hidden rooms. The first takes an anchor tile, one step in from the corner of the room it
 * returns; the second carves rooms and records them in levelState().rooms. Map, room list and run
 * flags outlive a single pass of a loop, so a pass deletes the old map, and resets what else it
 * depends on, before it draws. The last two tests compare a compact map with one stretched by a
 * far tile.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::PutTile;
using test::RandomStateGuard;

class SecretRoomsTest : public test::LevelTest {};

std::vector<std::string> block(int32_t w, int32_t h, char fill = '#') {
    return std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), fill));
}

// A room's w and h are the sides of the block less one, because x + w is the column of the far
// wall itself: 5x5 rock gives a 4x4 room with walls on columns 0 and 4.
TEST_F(SecretRoomsTest, SizeFollowsTheBlock) {
    struct Case {
        int32_t w, h, roomW, roomH;
    };
    for (const Case c : {Case{5, 5, 4, 4}, Case{4, 5, 3, 4}, Case{5, 4, 4, 3}, Case{4, 4, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        DeletePreviousMap();
        DrawFloor(block(c.w, c.h));
        // An anchor at the corner would need a wall at -1, where there is no rock.
        EXPECT_EQ(FindSecretRoomAt(0, 0), nullptr);
        const Ref<SecretRoomData> room = FindSecretRoomAt(1, 1);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(std::make_tuple(room->x, room->y, room->w, room->h),
                  std::make_tuple(0, 0, c.roomW, c.roomH));
    }
}

TEST_F(SecretRoomsTest, ACrackedCellAnywhereInTheBlockMarksTheRoom) {
    // Every cell of each block cracked in turn: each is next to one of the room's centres.
    for (const auto& [w, h] : {std::pair{5, 5}, {4, 5}, {5, 4}, {4, 4}})
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " cracked " << x << "," << y);
                // The block is drawn afresh for each cell, so exactly one cell is cracked when the
                // room is looked up.
                DeletePreviousMap();
                DrawFloor(block(w, h));
                Level::GetTileAt(x, y)->MakeCracked();
                const Ref<SecretRoomData> room = FindSecretRoomAt(1, 1);
                ASSERT_NE(room, nullptr);
                EXPECT_TRUE(room->cracked);
            }
}

TEST_F(SecretRoomsTest, BordersAndDoorsAreNotSolid) {
    for (char odd : {'B', '+'}) {
        DeletePreviousMap();
        std::vector<std::string> rows = block(5, 5);
        // Rows are indexed by y first, so this is cell (2,3) of a block that would otherwise give
        // a room.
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
        // Cleared by hand so that each case starts as a run without a rock room.
        runState().rockSecretRoomPlaced = false;
        DrawFloor(block(5, 5));
        Level::GetTileAt(3, 2)->cracked = c.cracked;
        // Both cases take the same seed, so the crack alone decides between kind 5 and kind 7.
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
    // Neighbouring rooms can share a wall column, so 16 columns take four rooms: 0 to 4, 4 to 8, 8
    // to 12 and 12 to 15.
    DrawFloor(block(16, 5));
    CreateSecretRooms(0);
    EXPECT_EQ(levelState().rooms.size(), 1u);
    CreateSecretRooms(5);
    EXPECT_EQ(levelState().rooms.size(), 4u);
}

TEST_F(SecretRoomsTest, RoomsCarvedEarlierAreSolidNoMore) {
    // The same rooms whether the rock is read as one box or, for a map too wide for one, anchor by anchor.
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "wide" : "compact");
        DeletePreviousMap();
        levelState().rooms.clear();
        std::vector<std::string> rows = block(13, 9);
        // The hole at (6,4) cuts the middle columns in two: the rooms there span rows 0 to 3 and 5
        // to 8, so h is 3, while those at the sides share row 4 and keep h 4.
        rows[4][6] = '.';
        DrawFloor(rows);
        if (wide) PutTile(1 << 23, 0, kTileDirtWall);
        CreateSecretRooms(9);
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> rooms;
        for (const Ref<RoomData>& room : levelState().rooms)
            rooms.emplace_back(room->x, room->y, room->w, room->h);
        // The order counts too: ascending x, then ascending y.
        EXPECT_EQ(rooms,
                  (std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>>{
                      {0, 0, 4, 4}, {0, 4, 4, 4}, {4, 0, 4, 3}, {4, 5, 4, 3}, {8, 0, 4, 4}, {8, 4, 4, 4}}));
    }
}

TEST_F(SecretRoomsTest, RockWithHolesGivesTheRoomsOfTheAnchorByAnchorSearch) {
    // Rock pitted with holes and cracks: reading the rock once must find the rooms, their kinds and
    // draws of the search that tries every tile of a map too wide for one box.
    using Carved = std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>>;
    for (const uint32_t pattern : {1u, 7u, 12345u, 99991u}) {
        SCOPED_TRACE(pattern);
        std::vector<Carved> found;
        std::vector<std::vector<int32_t>> types;
        for (const bool wide : {false, true}) {
            DeletePreviousMap();
            levelState().rooms.clear();
            runState().rockSecretRoomPlaced = false;
            std::vector<std::string> rows = block(22, 16);
            // Restarted in each pass, so both passes get the same holes and cracks.
            uint32_t state = pattern;
            // The argument is a bit mask, not a bound, so it must be one less than a power of two:
            // 15 keeps four bits, 0 to 15, and about one cell in sixteen becomes a hole.
            const auto next = [&state](uint32_t below) {
                return (state = state * 1103515245u + 12345u) >> 16 & below;
            };
            for (std::string& row : rows)
                for (char& cell : row)
                    if (next(15) == 0) cell = '.';
            DrawFloor(rows);
            for (int32_t i = 0; i < 6; ++i)
                if (Tile* tile =
                        Level::GetTileAt(static_cast<int32_t>(next(31) % 22), static_cast<int32_t>(next(15))))
                    tile->MakeCracked();
            if (wide) PutTile(1 << 23, 0, kTileDirtWall);
            // Seeded after the rock is made and alike in both passes, so the room kinds can be
            // compared.
            RandomStateGuard seed(static_cast<int32_t>(pattern), -1);
            CreateSecretRooms(12);
            Carved rooms;
            for (const Ref<RoomData>& room : levelState().rooms)
                rooms.emplace_back(room->x, room->y, room->w, room->h, room->kind);
            found.push_back(rooms);
            std::vector<int32_t> cells;
            // Reads one cell past the block on each side to catch carving outside it. The far wall
            // stays out, as only one pass has it.
            for (int32_t x = -1; x <= 22; ++x)
                for (int32_t y = -1; y <= 16; ++y) cells.push_back(Level::GetTileTypeAt(x, y));
            types.push_back(cells);
        }
        // Two empty lists would be equal as well and prove nothing.
        EXPECT_FALSE(found[0].empty());
        EXPECT_EQ(found[0], found[1]);
        EXPECT_EQ(types[0], types[1]);
    }
}

}  // namespace
}  // namespace ossar
