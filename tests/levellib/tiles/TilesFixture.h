// Tile and trap simulation tests: a small item list in the game data, real players and a view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levellib/player/Player.h"
#include "levellib/support/FloorPicture.h"

namespace ossar::test {

class TilesTest : public LevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every static at its start value again, items and player caches included.
    static void ResetFloor();
    // A player in the slot at (x, y); the player count covers the slot.
    static Ref<Player> AddPlayer(int32_t slot, int32_t x, int32_t y);
    // The names of the items lying on (x, y), in list order.
    static std::vector<String> ItemsAt(int32_t x, int32_t y);
    // Beats every 100 ms from 0 to 1000, and the song position.
    static void UseBeatTable();
    static void SetSongPosition(int32_t ms);
    // The next game frame.
    static void NextFrame();
};

}  // namespace ossar::test
