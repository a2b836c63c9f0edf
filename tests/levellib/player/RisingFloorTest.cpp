/*
 * Checks when Level::UpdateRisingFloor turns floor into wall: one tile waits for a player to come
 * and go, the other for a countdown.
 */
#include "PlayerFixture.h"
#include "levellib/map/Level.h"
#include "levellib/support/FloorPicture.h"

namespace ossar::test {
namespace {

using RisingFloorTest = PlayerTest;

int32_t typeAt(int32_t x, int32_t y) { return Level::GetTileAt(x, y)->type; }

TEST_F(RisingFloorTest, ARisingFloorRisesOnceAPlayerHasStoodOnItAndLeft) {
    PutTile(0, 0, kTileRising);
    PutTile(1, 0, kTileRising);
    Ref<Player> player = placePlayer(0, 5, 5);
    Level::UpdateRisingFloor();
    EXPECT_EQ(typeAt(0, 0), kTileRising);

    player->x = 0;
    player->y = 0;
    Level::UpdateRisingFloor();
    EXPECT_EQ(typeAt(0, 0), kTileRising);
    EXPECT_TRUE(Level::GetTileAt(0, 0)->riseArmed);

    // The earlier visit armed (0, 0), so leaving raises it. The tile now underfoot stays floor.
    player->x = 1;
    Level::UpdateRisingFloor();
    EXPECT_EQ(typeAt(0, 0), kTileStoneWall);
    EXPECT_EQ(Level::GetTileAt(0, 0)->tileset, 6);
    EXPECT_EQ(typeAt(1, 0), kTileRising);
}

TEST_F(RisingFloorTest, ARecededFloorRisesWhenItsCountdownHasRunOutAndNoOneStandsOnIt) {
    // The first update takes the countdown from 1 to 0. The second could raise the tile, but the
    // living player on it prevents that.
    PutTile(0, 0, kTileReceded)->riseCountdown = 1;
    Ref<Player> player = placePlayer(0, 0, 0);
    Level::UpdateRisingFloor();
    EXPECT_EQ(Level::GetTileAt(0, 0)->riseCountdown, 0);
    Level::UpdateRisingFloor();
    EXPECT_EQ(typeAt(0, 0), kTileReceded);
    player->deleted = true;  // a dead player holds nothing up
    Level::UpdateRisingFloor();
    EXPECT_EQ(typeAt(0, 0), kTileDirtWall);
}

}  // namespace
}  // namespace ossar::test
