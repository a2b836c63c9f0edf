// A floor drawn as a text picture, for the level tests.
//
//   '#' dirt wall (100)     '.' floor (0)          ',' corridor floor (1)   '+' door (103)
//   '>' stairs (2)          'B' border (102)       'S' stone wall (107)     'C' catacomb wall (108)
//   '~' water (4)           't' tar (8)            'M' closed metal door (111)
//   '@' floor with the test player                 ' ' no tile
//
// Row r, column c of the picture is the cell (originX + c, originY + r). Tiles are made with
// Tile::New and the zone's default tileset, so they make their usual draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "levellib/enemies/MobileEntity.h"
#include "levellib/map/Rect.h"
#include "levellib/tiles/Tile.h"

namespace ossar::test {

// Stands in for a player until the player model exists: a registered mobile entity in slot 0.
class TestPlayer : public MobileEntity {
public:
    TestPlayer() { isPlayer = true; }
};

struct Floor {
    // One rectangle per connected floor region: its walls on the edge, its floor inside.
    std::vector<Rect> rooms;
    Ref<TestPlayer> player;
};

Floor DrawFloor(const std::vector<std::string>& rows, int32_t originX = 0, int32_t originY = 0);
// The picture of the cells (x .. x + w - 1, y .. y + h - 1) of the tile map.
std::vector<std::string> PictureOf(int32_t x, int32_t y, int32_t w, int32_t h);
// Makes one tile at (x, y) (tileset -1: the zone's default).
Tile* PutTile(int32_t x, int32_t y, int32_t type, int32_t tileset = -1);

// Gives every static its start value before and after each test, so no floor outlives it.
class LevelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace ossar::test
