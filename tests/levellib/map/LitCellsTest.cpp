#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "levellib/enemies/LevelLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/LitCells.h"
#include "levellib/map/MapOperations.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/Tile.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::PutTile;

class LitCellsTest : public test::LevelTest {
protected:
    // A 40 x 24 room whose corner lies left of and above the origin, so that blocks of cells
    // on both sides of it are asked.
    void drawRoom() {
        std::vector<std::string> rows(24, std::string(40, '.'));
        for (std::string& row : rows) row.front() = row.back() = '#';
        rows.front() = rows.back() = std::string(40, '#');
        DrawFloor(rows, -13, -9);
    }

    static void torch(int32_t x, int32_t y) { Level::GetTileAt(x, y)->AddTorch(); }
    static void torchAndAdd(LitCells& lit, int32_t x, int32_t y) {
        torch(x, y);
        lit.Add(*Level::GetTileAt(x, y));
    }

    static void expectAtEveryCellOfTheRoom(const LitCells& lit, float d) {
        for (int32_t x = -13; x < 27; ++x)
            for (int32_t y = -9; y < 15; ++y) {
                const Tile& tile = *Level::GetTileAt(x, y);
                ASSERT_EQ(lit.NearerThan(tile, d), IsLightSourceNearerThan(tile, d))
                    << x << "," << y << " within " << d;
            }
    }

    // Every cell of the room and a far cell, at the spacings in use, around the rounding of the
    // root, beyond the block reach and beyond the bounded range.
    static void expectAgreement(const LitCells& lit) {
        const float distances[] = {
            -1.0f,  0.5f,  1.0f,  2.0f,  3.5f,    3.6056f, 4.0f,
            4.001f, 11.0f, 64.0f, 64.5f, 3000.0f, 2e7f,    std::numeric_limits<float>::quiet_NaN()};
        std::vector<const Tile*> cells;
        for (int32_t x = -13; x < 27; ++x)
            for (int32_t y = -9; y < 15; ++y) cells.push_back(Level::GetTileAt(x, y));
        for (const Tile* tile : cells)
            for (const float d : distances)
                ASSERT_EQ(lit.NearerThan(*tile, d), IsLightSourceNearerThan(*tile, d))
                    << tile->x << "," << tile->y << " within " << d;
    }
};

TEST_F(LitCellsTest, AnswersAsTheLightsListAtEveryCell) {
    drawRoom();
    // On both sides of block edges (multiples of 8), at the reach of 3.5 and 4 from each other.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {-13, -9}, {-9, -1}, {-8, 0}, {0, -9}, {7, 14}, {8, 3}, {15, -9}, {16, 14}, {26, 0}, {26, 7}})
        torch(x, y);
    // Lights that do not count: a tile without a light radius, and a torch whose tile was replaced.
    Tile* dark = Level::GetTileAt(3, -9);
    levelLists().lights.Add(dark->shared_from_this());
    torch(23, 14);
    const Ref<RenderableObject> replaced = Level::GetTileAt(23, 14)->shared_from_this();
    PutTile(23, 14, kTileDirtWall);
    levelLists().lights.Add(replaced);  // still listed, as a light the map no longer holds
    ASSERT_NE(static_cast<const Tile&>(*replaced).lightOuter, 0.0f);

    LitCells lit;
    expectAgreement(lit);
    // Torches given afterwards count once added.
    torch(-13, 3);
    lit.Add(*Level::GetTileAt(-13, 3));
    torch(26, -9);
    lit.Add(*Level::GetTileAt(26, -9));
    lit.Add(*dark);
    expectAgreement(lit);
}

TEST_F(LitCellsTest, ASpacingAskedOftenAnswersAsTheListWhileTorchesAreAdded) {
    drawRoom();
    LitCells lit;  // no light yet
    const auto expectAtEveryCell = [&lit](float d) { expectAtEveryCellOfTheRoom(lit, d); };
    const auto addTorch = [&lit](int32_t x, int32_t y) { torchAndAdd(lit, x, y); };
    expectAtEveryCell(4.0f);
    addTorch(0, 0);  // the first light
    expectAtEveryCell(4.0f);
    const std::pair<int32_t, int32_t> added[] = {{1, 1}, {-2, 2}, {3, -3}, {26, 14}, {-13, -9}, {20, -9}};
    const float spacings[] = {4.0f, 5.0f, 2.5f, 11.0f};
    for (size_t i = 0; i < std::size(spacings); ++i) {
        expectAtEveryCell(spacings[i]);  // the near cells are laid out after the first questions
        expectAtEveryCell(spacings[i]);
        const auto& [x, y] = added[i];
        addTorch(x, y);
        expectAtEveryCell(spacings[i]);
    }
    // A light beyond the laid-out box: the map gained a cell.
    PutTile(40, 0, kTileDirtWall);
    addTorch(40, 0);
    for (int32_t x = 30; x <= 50; ++x) {
        const Tile& tile = *PutTile(x, 2, kTileFloor);
        ASSERT_EQ(lit.NearerThan(tile, 11.0f), IsLightSourceNearerThan(tile, 11.0f)) << x;
    }
    expectAtEveryCell(11.0f);
}

TEST_F(LitCellsTest, AnAnnouncedSpacingAnswersAsTheListFromItsFirstQuestion) {
    drawRoom();
    torch(5, 5);
    PutTile(40, 0, kTileDirtWall);
    // The spacing in use first; the later ones start with the earlier ones' torches lit.
    for (const float d : {4.0f, 2.0f, 3.5f, 7.5f}) {
        LitCells lit;
        lit.AskManyTimes(d);
        ASSERT_TRUE(lit.NearerThan(*Level::GetTileAt(5, 5), d));
        // Next to a light, in the corners of the room, and beyond the box of the map's cells.
        for (const auto& [x, y] :
             std::vector<std::pair<int32_t, int32_t>>{{6, 8}, {-13, -9}, {26, 14}, {40, 0}}) {
            torchAndAdd(lit, x, y);
            expectAtEveryCellOfTheRoom(lit, d);
            const Tile& beside = *PutTile(39, 0, kTileFloor);
            ASSERT_EQ(lit.NearerThan(beside, d), IsLightSourceNearerThan(beside, d)) << x << "," << y;
        }
    }
}

TEST_F(LitCellsTest, AFloorTooWideToLayOutAnswersAsTheList) {
    drawRoom();
    torch(0, 0);
    torch(26, 14);
    // Cells far apart, yet within the range where squares do not wrap.
    PutTile(-16000, -16000, kTileDirtWall)->AddTorch();
    const Tile& corner = *PutTile(16000, 16000, kTileFloor);
    LitCells lit;
    expectAgreement(lit);
    PutTile(16000, 16002, kTileDirtWall);
    torchAndAdd(lit, 16000, 16002);
    torchAndAdd(lit, -13, -9);
    expectAgreement(lit);
    EXPECT_TRUE(lit.NearerThan(corner, 2.5f));
    expectAtEveryCellOfTheRoom(lit, 4.0f);
    expectAtEveryCellOfTheRoom(lit, 4.0f);  // asked often enough for a layout
}

TEST_F(LitCellsTest, FarLightsAreAskedOfTheList) {
    drawRoom();
    torch(0, 0);
    PutTile(20000, 0, kTileDirtWall)->AddTorch();
    PutTile(-20000, 3, kTileDirtWall);
    LitCells lit;
    expectAgreement(lit);
    const Tile& far = *Level::GetTileAt(-20000, 3);
    EXPECT_EQ(lit.NearerThan(far, 4.0f), IsLightSourceNearerThan(far, 4.0f));
    EXPECT_TRUE(lit.NearerThan(*Level::GetTileAt(20000, 0), 1.0f));
}

}  // namespace
}  // namespace ossar
