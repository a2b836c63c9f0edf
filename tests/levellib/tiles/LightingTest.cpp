/*
 * Tests which tiles are lit, visible and in line of sight, and how the light grids and the minimap
 * are sized. The tests build a small floor by hand, change one piece of shared state (player
 * items, camera, walls, map bounds), then query the tile again. Several answers are remembered by
 * frame or until something changes, so the order of queries and changes within a test matters.
 */
#include <gtest/gtest.h>

#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/tiles/Minimap.h"
#include "levellib/tiles/TileLighting.h"
#include "levellib/tiles/TileStatics.h"
#include "levellib/tiles/TilesFixture.h"

namespace ossar {
namespace {

using test::PutTile;

class LightingTest : public test::TilesTest {
protected:
    // Floor from (-3, -3) to (6, 3) with walls at the given cells.
    static void floorWithWalls(const std::vector<Point>& walls) {
        // The floor is 10 by 7 cells. Walls are put afterwards, over floor that is already there.
        for (int32_t y = -3; y <= 3; ++y)
            for (int32_t x = -3; x <= 6; ++x) PutTile(x, y, kTileFloor);
        for (const Point& wall : walls) PutTile(wall.x, wall.y, kTileDirtWall);
    }
};

TEST_F(LightingTest, LitButNotOnTheMinimapIsDark) {
    Ref<Player> player = AddPlayer(0, 0, 0);
    floorWithWalls({});
    Tile* tile = Level::GetTileAt(1, 0);
    // Being lit is not enough: brightness stays 0 until the minimap shows the tile, and visibility
    // follows brightness here.
    EXPECT_TRUE(tile->IsLit());
    EXPECT_EQ(tile->visibleMemoFrame, gameStatics().frameCounter);
    EXPECT_EQ(tile->GetBrightness(), 0.0f);
    EXPECT_FALSE(tile->IsVisible());
    EXPECT_FALSE(IsTileVisibleAt(1, 0));
    // No tile exists at (40, 40); the lookup by position answers false for it.
    EXPECT_FALSE(IsTileVisibleAt(40, 40));

    player->miscItems.push_back(u"misc_map");
    // The item was pushed straight into the player's list, so the caches are reset before the next
    // question.
    ResetPlayerCaches();
    EXPECT_EQ(tile->GetBrightness(), 0.36f) << "shown on the minimap, outside the sight radius";
    // With radius 3 the tile one cell away comes inside the sight radius and its brightness
    // changes from 0.36 to 0.1.
    player->sightRadius = 3.0f;
    EXPECT_EQ(tile->GetBrightness(), 0.1f);
    EXPECT_FALSE(tile->revealed);
}

TEST_F(LightingTest, SpecialCasesOfBrightnessAndVisibility) {
    Ref<Player> player = AddPlayer(0, 0, 0);
    floorWithWalls({{5, 0}});
    Tile* wall = Level::GetTileAt(5, 0);
    // The wall holds something, and stays unseen until the head item is worn.
    wall->contents = 1;
    EXPECT_FALSE(wall->IsVisible());
    player->slotMap[u"head"] = u"head_monocle";
    ResetPlayerCaches();
    EXPECT_TRUE(wall->IsLit());
    EXPECT_EQ(wall->GetBrightness(), 1.0f);
    EXPECT_TRUE(wall->IsVisible());
    Tile* far = Level::GetTileAt(-3, 3);
    EXPECT_FALSE(far->IsVisible());
    // The full view needs no player help: the far corner, invisible a moment ago, gets full
    // brightness.
    tileStatics().fullView = true;
    EXPECT_TRUE(far->IsVisible());
    EXPECT_EQ(far->GetBrightness(), 1.0f);
}

TEST_F(LightingTest, RingOfShadowsLightsOnlyTheNearCells) {
    Ref<Player> player = AddPlayer(0, 0, 0);
    player->slotMap[u"ring"] = u"ring_shadows";
    floorWithWalls({});
    // (2, 1) is about 2.24 cells from the player and (2, 2) about 2.83; the light ends between
    // them.
    EXPECT_TRUE(Level::GetTileAt(2, 1)->IsLit());
    EXPECT_FALSE(Level::GetTileAt(2, 2)->IsLit());
    EXPECT_EQ(Level::GetTileAt(2, 2)->visibleMemoFrame, -1) << "a false answer is not remembered";
    // (1, 0) has not been asked about in this frame, so no remembered true answer can hide the
    // change.
    player->markedToDie = true;
    EXPECT_FALSE(Level::GetTileAt(1, 0)->IsLit());
}

// All cases look from (0, 0) to (4, 0). The third and fourth share their walls and differ only in
// the camera, which shows that walls out of view are left out of the test.
TEST_F(LightingTest, FiveRaysPastHandBuiltWalls) {
    struct Case {
        const char* name;
        std::vector<Point> walls;
        int32_t cameraX;
        bool seen;
    };
    const Case cases[] = {
        {"open floor", {}, 0, true},
        {"one wall leaves the upper rays open", {{2, 0}}, 0, true},
        {"two walls close every ray", {{2, 0}, {2, -1}}, 0, false},
        {"walls beyond the view do not count", {{2, 0}, {2, -1}}, 24 * 40, true},
        {"walls outside the box do not count", {{5, 0}, {5, -1}, {-1, 0}, {2, 2}}, 0, true},
    };
    for (const Case& c : cases) {
        ResetFloor();
        floorWithWalls(c.walls);
        levelState().cameraX = c.cameraX;
        EXPECT_EQ(HasLineOfSight(0, 0, 4, 0), c.seen) << c.name;
    }
}

TEST_F(LightingTest, WallListKeepsTileMapOrder) {
    floorWithWalls({{3, 2}, {-2, 1}, {3, -2}, {0, 0}, {-2, -3}});
    // A cell sees itself even when it holds a wall.
    EXPECT_TRUE(HasLineOfSight(0, 0, 0, 0));
    const std::vector<Point>& walls = tileStatics().wallCells;
    // Sorted by x, then by y, whatever the order of placing: (3, -2) comes before (3, 2) although
    // it was put later.
    const Point expected[] = {{-2, -3}, {-2, 1}, {0, 0}, {3, -2}, {3, 2}};
    ASSERT_EQ(walls.size(), std::size(expected));
    for (size_t i = 0; i < walls.size(); ++i) EXPECT_TRUE(walls[i].Equals(expected[i])) << i;
}

TEST_F(LightingTest, LineOfSightRefreshesOnChangesAndMoves) {
    Ref<Player> player = AddPlayer(0, 0, 0);
    floorWithWalls({{2, 0}, {2, -1}});
    Tile* behind = Level::GetTileAt(4, 0);
    Tile* open = Level::GetTileAt(-2, 0);
    UpdateTileLighting();
    EXPECT_FALSE(behind->inLineOfSight);
    EXPECT_TRUE(open->inLineOfSight);
    EXPECT_TRUE(player->lineOfSightCell.Equals(Point(0, 0)));

    // The flag is falsified by hand as a probe: it stays false without a refresh and turns true
    // again with one.
    open->inLineOfSight = false;
    UpdateTileLighting();
    EXPECT_FALSE(open->inLineOfSight) << "nothing changed: no refresh";
    player->x = 1;
    UpdateTileLighting();
    EXPECT_TRUE(open->inLineOfSight);

    // The reference keeps the wall object alive while the hit replaces it on the map.
    Ref<Tile> wall = Level::GetTileAt(2, -1)->self<Tile>();
    wall->Hit(u"bomb", 1, 0, nullptr, false, 0);
    // The test calls no lighting update after the hit, so the accessor itself must give a current
    // answer.
    EXPECT_TRUE(behind->IsInLineOfSight()) << "the hole opens the view";

    player->Die();
    behind->inLineOfSight = false;
    PutTile(2, -1, kTileDirtWall);
    UpdateTileLighting();
    EXPECT_FALSE(behind->inLineOfSight) << "dead players see nothing";
}

TEST_F(LightingTest, LightGridsFollowTheMapBounds) {
    MapBounds& bounds = levelState().mapBounds;
    bounds = MapBounds{0, 0, 2, 2, 0, 0, 2, 2};
    EXPECT_EQ(GetMapTileLightValue(1, 1, false), 0.0f);
    // Bounds are inclusive: 0 to 2 gives 3 x 3 = 9 cells, and -5 to 14 by -5 to 4 gives 20 x 10 =
    // 200.
    EXPECT_EQ(tileStatics().lightGrid.size(), 9u);
    bounds = MapBounds{-5, -5, 14, 4, -5, -5, 14, 4};
    EXPECT_EQ(GetMapTileLightValue(14, 4, true), 0.0f);
    EXPECT_EQ(tileStatics().lightGrid.size(), 200u);
    EXPECT_EQ(tileStatics().lightGridSecond.size(), 200u);
    // One column past the bounds reads as dark, and so do the extreme integers, which must not
    // wrap into a valid index.
    EXPECT_EQ(GetMapTileLightValue(15, 4, false), 0.0f);
    EXPECT_EQ(GetMapTileLightValue(INT32_MIN, INT32_MAX, false), 0.0f);

    Tile* tile = PutTile(3, 3, kTileFloor);
    EXPECT_EQ(tile->GetLightValue(true), 0.0f);
    EXPECT_EQ(tile->lightMemoFrame, gameStatics().frameCounter);
}

TEST_F(LightingTest, MinimapSizes) {
    Minimap minimap;
    EXPECT_EQ(&minimap.Rebuild(), &minimap);
    EXPECT_EQ(minimap.width, 0);
    EXPECT_TRUE(minimap.pixels.empty());

    PutTile(0, 0, kTileFloor);
    PutTile(199, 199, kTileFloor);
    Level::ComputeMapBounds();
    // A leftover cell shows that a rebuild starts from an empty list.
    minimap.cells.emplace_back(1, 1);
    minimap.Rebuild();
    EXPECT_TRUE(minimap.cells.empty());
    EXPECT_EQ(minimap.width, 200);
    EXPECT_EQ(minimap.imageWidth, 400);
    EXPECT_EQ(minimap.imageHeight, 400);
    // The image has two pixels per tile each way. The small map below stores 20 x 10 = 200 pixels,
    // but this one stops at 10000 instead of 160000, so the last pixel is past the stored ones and
    // reads as 0.
    EXPECT_EQ(minimap.pixels.size(), 10000u);
    EXPECT_EQ(minimap.PixelAt(399, 399), 0);
    EXPECT_EQ(minimap.PixelAt(-1, 0), 0);
    EXPECT_EQ(minimap.sprite->depth, 10000.0f);
    EXPECT_EQ(minimap.playerMarkers[1]->imageName, u"level/minimap_player_pixel.png");

    ResetFloor();
    PutTile(-3, 5, kTileFloor);
    PutTile(6, 9, kTileFloor);
    Level::ComputeMapBounds();
    minimap.Rebuild();
    EXPECT_EQ(minimap.width, 10);
    EXPECT_EQ(minimap.height, 5);
    EXPECT_EQ(minimap.pixels.size(), 200u);
}

}  // namespace
}  // namespace ossar
