/*
 * Checks what making, replacing and changing a tile does to the tile itself, to the random source
 * and to the maps and lists of the level. PutTile, Level::SetTileAt and Tile::New put a tile in
 * its cell at once, while Tile::NewPending stores it in pendingTiles and leaves the cell alone.
 * Many tests set a seed with RandomStateGuard, start a DrawRecorder and then compare the ranges
 * drawn, in order, because one draw more or less shifts all that follow. A Ref taken through self
 * keeps a replaced tile readable for later checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using test::PutTile;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;
using Draws = std::vector<test::Draw>;

class TileSetupTest : public test::LevelTest {};

// The draws of crypt dirt whose first draw is at index at. The second result decides whether a
// third draw follows: 7 gives three draws, 8 gives two. At least two draws must have been recorded
// from that index on.
Ranges cryptDirt(const Draws& d, size_t at = 0) {
    return d[at + 1].result <= 7 ? Ranges{{0, 15}, {0, 10}, {0, 1}} : Ranges{{0, 15}, {0, 10}};
}

Ranges concat(Ranges a, const Ranges& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected ranges are a function of the recorded draws because some tiles choose their next
// range by an earlier result, so a fixed list would hold for some seeds only.
struct NewCase {
    const char* what;
    int32_t type;
    int32_t tileset;
    std::function<Ranges(const Draws&)> expected;
};

// Each case is put on the same cell, over the tile of the case before, so the draws must not
// depend on what stood there.
TEST_F(TileSetupTest, NewTileDrawsByTypeAndTileset) {
    const Ranges floorDraw{{0, 1}};
    const NewCase cases[] = {
        {"crypt floor", 0, 0, [&](const Draws&) { return floorDraw; }},
        {"zone 2 floor", 1, 1, [&](const Draws&) { return floorDraw; }},
        {"zone 3 floor", 0, 2, [](const Draws&) { return Ranges{}; }},
        {"boss floor", 14, -1, [](const Draws&) { return Ranges{}; }},
        {"crypt dirt", 100, 0, [](const Draws& d) { return cryptDirt(d); }},
        {"boss-set dirt", 100, 5, [](const Draws& d) { return cryptDirt(d); }},
        {"zone 3 dirt", 100, 3,
         [](const Draws&) {
             return Ranges{{0, 7}};
         }},
        {"zone 5 dirt", 119, 6,
         [](const Draws& d) {
             // A first result of 34 leads to the range 3 to 12, one of 35 to the range 0 to 2.
             // Both branches make two draws.
             return d[0].result <= 34 ? Ranges{{0, 100}, {3, 12}} : Ranges{{0, 100}, {0, 2}};
         }},
        {"border", 102, 0,
         [](const Draws&) {
             return Ranges{{0, 7}};
         }},
        {"boss wall", 109, 0,
         [](const Draws&) {
             return Ranges{{0, 4}};
         }},
        {"boss-set stone", 107, 5,
         [](const Draws&) {
             return Ranges{{0, 4}};
         }},
        {"zone 4 catacomb", 108, 4,
         [](const Draws&) {
             return Ranges{{0, 1}};
         }},
        {"zone 5 catacomb", 108, 6, [](const Draws&) { return Ranges{}; }},
        {"tar", 8, 0,
         [](const Draws&) {
             return Ranges{{0, 10000}, {0, 200}};
         }},
        {"lava", 18, 4,
         [](const Draws&) {
             return Ranges{{0, 10000}, {0, 200}};
         }},
        {"wire floor", 20, 0,
         [&](const Draws&) {
             // The image of the floor is drawn first and the two draws for the wire follow. The
             // conductor wire below makes none of the three.
             return concat(floorDraw, {{0, 2}, {0, 1800}});
         }},
        {"conductor wire", 23, 4, [](const Draws&) { return Ranges{}; }},
        {"door", 103, 0, [&](const Draws&) { return floorDraw; }},
        {"wired door", 118, 1,
         [&](const Draws&) {
             return concat(floorDraw, {{0, 2}, {0, 1800}});
         }},
        {"metal door", 111, 4, [](const Draws&) { return Ranges{}; }},
        {"shop wall", 104, 0, [](const Draws&) { return Ranges{}; }},
        {"stage", 113, 0, [](const Draws&) { return Ranges{}; }},
        {"no image", 50, 0, [](const Draws&) { return Ranges{}; }},
    };
    for (const NewCase& c : cases)
        for (int32_t seed : {11, 12345, 777777}) {
            test::RandomStateGuard guard(seed, -1);
            // Started after the seed is set and before the tile is made, so it holds the draws of
            // this one tile.
            DrawRecorder draws;
            PutTile(0, 0, c.type, c.tileset);
            EXPECT_EQ(draws.ranges(), c.expected(draws.draws())) << c.what << " seed " << seed;
        }
}

// The new tile is first set up as dirt, with all the draws of dirt, and only then turned to the
// stone that stood there, which adds one more draw. Dropping the dirt draws as wasted would shift
// the random source for everything made later.
TEST_F(TileSetupTest, CorridorDirtOverStoneBecomesStone) {
    PutTile(0, 0, kTileStoneWall, 6);
    test::RandomStateGuard guard(99, -1);
    DrawRecorder draws;
    // A tileset of -1 takes over the tileset of the old tile, here 6, which is why the draws are
    // those of zone 5 dirt.
    Tile* tile = Level::SetTileAt(0, 0, kTileCorridorDirt, -1);
    const Draws& d = draws.draws();
    const Ranges dirt = d[0].result <= 34 ? Ranges{{0, 100}, {3, 12}} : Ranges{{0, 100}, {0, 2}};
    EXPECT_EQ(draws.ranges(), concat(dirt, {{0, 1}}));
    EXPECT_EQ(tile->type, kTileStoneWall);
    EXPECT_EQ(tile->digResistance, 2);
    EXPECT_TRUE(tile->isStone);
    EXPECT_TRUE(tile->collides);
    // Held by a Ref because the next call replaces the tile, and its deleted flag is read after
    // that.
    const Ref<Tile> catacomb = PutTile(1, 0, kTileCatacombWall, 0)->self<Tile>();
    EXPECT_EQ(Level::SetTileAt(1, 0, kTileCorridorDirt, -1)->type, kTileCatacombWall);
    EXPECT_TRUE(catacomb->deleted);
}

// The map keeps a copy of each type beside the tile. A method that changes the type of a stored
// tile must tell the map, or TypeAt goes on giving the dirt wall.
TEST_F(TileSetupTest, WallsTurnedToStoneInPlaceChangeTheTypeTheMapKeeps) {
    struct Case {
        int32_t x, y;
        void (Tile::*turn)();
        int32_t type;
    };
    // Inside the map's dense window and far outside it.
    const Case cases[] = {{0, 0, &Tile::SetStoneWallImage, kTileStoneWall},
                          {1, 0, &Tile::SetCatacombWallImage, kTileCatacombWall},
                          {900, -900, &Tile::SetStoneWallImage, kTileStoneWall},
                          {901, -900, &Tile::SetCatacombWallImage, kTileCatacombWall}};
    for (const Case& c : cases) {
        test::RandomStateGuard guard(7, -1);
        // The tile must already stand in the map when it is turned: the change in place is what is
        // tested, not the store.
        Tile* wall = PutTile(c.x, c.y, kTileDirtWall, 0);
        (wall->*c.turn)();
        EXPECT_EQ(levelState().tileMap.TypeAt(c.x, c.y), c.type) << c.x << "," << c.y;
    }
}

// With the same type and a tileset of -1 the call hands back the standing tile and draws nothing.
// A tileset given outright makes a new tile, even when it equals the old one, as 0 does here.
TEST_F(TileSetupTest, SetTileAtWithTheSameTypeKeepsTheTile) {
    const Ref<Tile> wall = PutTile(0, 0, kTileDirtWall, 0)->self<Tile>();
    // Values a new tile would not have by itself, so that finding them on the replacement shows
    // they were carried over.
    wall->revealed = true;
    wall->lightValue = 0.25f;
    wall->image->alpha = 0.75f;
    {
        DrawRecorder draws;
        EXPECT_EQ(Level::SetTileAt(0, 0, kTileDirtWall, -1), wall.get());
        EXPECT_TRUE(draws.draws().empty());
    }
    Tile* replaced = Level::SetTileAt(0, 0, kTileDirtWall, 0);
    EXPECT_NE(replaced, wall.get());
    EXPECT_TRUE(wall->deleted);
    EXPECT_TRUE(replaced->revealed);
    EXPECT_EQ(replaced->lightValue, 0.25f);
    EXPECT_EQ(replaced->image->alpha, 0.75f);
    EXPECT_EQ(Level::SetTileAt(0, 0, kTileFloor, -1)->tileset, 0);
    // An empty cell has nothing to hand on, so this tile shows the starting values: an image with
    // alpha 0 and no light frame remembered.
    Tile* fresh = Level::SetTileAt(5, 5, kTileFloor, 2);
    EXPECT_EQ(fresh->lightMemoFrame, -1);
    EXPECT_EQ(fresh->image->alpha, 0.0f);
}

// A new tile is held by its cell and the render list alone: once replaced it is freed, whatever
// lists its type joined, and the tile that replaced it stays.
TEST_F(TileSetupTest, NewTileLivesInItsCellUntilReplaced) {
    for (int32_t type :
         {kTileFloor, kTileDirtWall, kTileDoor, kTileWireFloor, kTileRising, kTileReceded, kTileTar}) {
        for (bool overAnother : {false, true}) {
            if (overAnother) PutTile(3, 4, kTileStoneWall, 0);
            // A weak reference, so that the test does not itself keep the tile alive.
            WeakRef<Tile> made;
            {
                // The Ref that New<Tile>() returns ends with this statement. From here on the raw
                // pointer is good only while the cell or the render list holds the tile, so it
                // stays inside this block.
                Tile* tile = New<Tile>()->New(3, 4, type, 0);
                made = tile->self<Tile>();
                EXPECT_EQ(Level::GetTileAt(3, 4), tile) << type;
                EXPECT_TRUE(levelLists().render.Contains(tile)) << type;
            }
            EXPECT_FALSE(made.expired()) << type;
            // The tileset is given, and the type differs from all those in the list, so the old
            // tile is replaced in every round.
            Tile* next = Level::SetTileAt(3, 4, kTileCorridor, 0);
            EXPECT_TRUE(made.expired()) << type << " over another " << overAnother;
            EXPECT_EQ(Level::GetTileAt(3, 4), next) << type;
            EXPECT_EQ(next->type, kTileCorridor);
            Level::GetTileAt(3, 4)->Die();
        }
    }
}

// The render list holds the tiles in the order they were made, each replaced tile off it, also
// when many replacements leave holes behind.
TEST_F(TileSetupTest, RenderListHoldsTilesInTheOrderMade) {
    // A plain list that mirrors the render list: a replaced tile is taken out where it stands and
    // the new one goes to the end.
    std::vector<const RenderableObject*> expected;
    for (int32_t x = 0; x < 100; ++x) expected.push_back(PutTile(x, 0, kTileDirtWall, 0));
    const auto replace = [&expected](int32_t x) {
        // The old tile must be looked up before PutTile, since afterwards the cell already gives
        // the new one.
        expected.erase(std::find(expected.begin(), expected.end(), Level::GetTileAt(x, 0)));
        expected.push_back(PutTile(x, 0, kTileFloor, 0));
    };
    // The odd columns from the back make 50 replacements. Every third column then makes 34 more,
    // 17 of them on tiles that were just replaced, so holes appear among old and new entries
    // alike.
    for (int32_t x = 99; x >= 0; x -= 2) replace(x);
    for (int32_t x = 0; x < 100; x += 3) replace(x);
    std::vector<const RenderableObject*> listed;
    levelLists().render.ForEachReadOnly(
        [&listed](const RenderableObject& object) { listed.push_back(&object); });
    EXPECT_EQ(listed, expected);
}

TEST_F(TileSetupTest, PendingTileLeavesTheOldTileAliveAndVisible) {
    const Ref<Tile> old = PutTile(2, 2, kTileDirtWall, 0)->self<Tile>();
    const int32_t changes = levelState().tileChangeCount;
    // The second pending tile takes the cell from the first, yet both still count: Count is 2
    // while CellCount is 1. The change count rises by two as well, and neither tile enters the
    // render list, which holds just the old wall.
    Tile::NewPending(2, 2, kTileFloor, 0);
    Tile::NewPending(2, 2, kTileCorridor, 0);
    EXPECT_FALSE(old->deleted);
    EXPECT_EQ(Level::GetTileAt(2, 2), old.get());
    EXPECT_EQ(levelState().pendingTiles.Get(2, 2)->type, kTileCorridor);
    EXPECT_EQ(levelState().pendingTiles.Count(), 2);
    EXPECT_EQ(levelState().pendingTiles.CellCount(), 1);
    EXPECT_EQ(levelState().tileChangeCount, changes + 2);
    EXPECT_EQ(levelLists().render.Count(), 1);
}

// Every type in every tileset, over seeds that take both branches of the two-step variants.
TEST_F(TileSetupTest, PendingTileDrawsAndCountsAsANewTileOnAnEmptyCell) {
    // Runs one type past the last pipe, so that a type beyond the named ones is covered too.
    for (int32_t type = kTileNone; type <= kTilePipeLast + 1; ++type)
        for (int32_t tileset = -1; tileset <= kTilesetZone5; ++tileset)
            for (int32_t seed = 1; seed <= 6; ++seed) {
                LevelState& state = levelState();
                DrawRecorder made;
                {
                    // Both ways of making the tile start from the same seed, so equal draws mean
                    // equal ranges and equal results.
                    test::RandomStateGuard guard(seed, -1);
                    New<Tile>()->New(0, 0, type, tileset);
                }
                // Read as a total, not as a difference, so the counter has to be zero when a round
                // begins. The resets here and at the end of the round see to that.
                const int32_t madeChanges = state.tileChangeCount;
                const bool madeTar = state.levelHasTar;
                // Takes the real tile away, so that the pending one also meets an empty cell.
                DeletePreviousMap();
                state.tileChangeCount = 0;
                state.levelHasTar = false;
                DrawRecorder pending;
                {
                    test::RandomStateGuard guard(seed, -1);
                    Tile::NewPending(0, 0, type, tileset);
                }
                EXPECT_EQ(pending.draws(), made.draws()) << "type " << type << " tileset " << tileset;
                EXPECT_EQ(state.tileChangeCount, madeChanges);
                EXPECT_EQ(state.levelHasTar, madeTar);
                // Without this the pending tile would still be there when the next round begins.
                CleanUpPendingTiles();
                state.tileChangeCount = 0;
                state.levelHasTar = false;
            }
}

TEST_F(TileSetupTest, TilesInRect) {
    // A Rect includes its far edge, so width and height 1 cover 2x2 cells. All four lie on the
    // edge and become wall, and no floor is left.
    Level::SetTilesInRect(Rect(0, 0, 1, 1), kTileFloor, kTileDirtWall);
    EXPECT_EQ(test::PictureOf(0, 0, 2, 2), (std::vector<std::string>{"##", "##"}));
    // An edge type of -1 means no separate edge: all 4x3 cells get the inner type.
    Level::SetTilesInRect(Rect(0, 0, 3, 2), kTileFloor, -1);
    EXPECT_EQ(test::PictureOf(0, 0, 4, 3), (std::vector<std::string>{"....", "....", "...."}));
    Level::SetTilesInRect(Rect(0, 0, 3, 2), kTileCorridor, kTileStoneWall);
    EXPECT_EQ(test::PictureOf(0, 0, 4, 3), (std::vector<std::string>{"SSSS", "S,,S", "SSSS"}));
    // A negative width covers no cells, so not even the corner is set.
    Level::SetTilesInRect(Rect(9, 9, -1, 2), kTileFloor, -1);
    EXPECT_EQ(Level::GetTileAt(9, 9), nullptr);
}

// The floor mark of a new tile is made when asked for; it must come out as the sprite the tile
// used to carry from the start, until a resource image or the tile's death replaces it.
TEST_F(TileSetupTest, EveryNewTileCarriesTheFloorMarkUntilReplaced) {
    struct Case {
        const char* what;
        int32_t type;
        std::function<void(Tile&)> change;
        const char16_t* expected;  // null: no overlay
    };
    const Case cases[] = {
        {"floor", kTileFloor, [](Tile&) {}, u"level/floor_x.png"},
        {"dirt wall", kTileDirtWall, [](Tile&) {}, u"level/floor_x.png"},
        {"door", kTileDoor, [](Tile&) {}, u"level/floor_x.png"},
        {"border", kTileBorder, [](Tile&) {}, u"level/floor_x.png"},
        {"wire floor", kTileWireFloor, [](Tile&) {}, u"level/floor_x.png"},
        {"resource wall", kTileDirtWall, [](Tile& t) { t.SetResourceSprite(); },
         u"items/resource_diamond.png"},
        {"died", kTileDirtWall, [](Tile& t) { t.Die(); }, nullptr},
        {"asked, then died", kTileFloor,
         [](Tile& t) {
             // Asking for the overlay creates it, so this case checks that death also removes a
             // mark already made, not just one still to be made.
             t.OverlayImage()->alpha = 0.5f;
             t.Die();
         },
         nullptr},
        {"resource, then died", kTileDirtWall,
         [](Tile& t) {
             t.SetResourceSprite();
             t.Die();
         },
         nullptr},
    };
    int32_t x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tile* tile = PutTile(x, 0, c.type, -1);
        c.change(*tile);
        const Ref<Sprite>& overlay = tile->OverlayImage();
        if (!c.expected) {
            EXPECT_EQ(overlay, nullptr);
        } else {
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->imageName, c.expected);
            EXPECT_EQ(tile->OverlayImage(), overlay);  // made once
            // The string view makes this a comparison of the text, where two plain pointers would
            // compare addresses. A mark has a fixed depth of -901 and the depth flag; a resource
            // image has an offset of 24 instead.
            const bool mark = c.expected == std::u16string_view(u"level/floor_x.png");
            EXPECT_EQ(overlay->depthFlag, mark);
            EXPECT_EQ(overlay->depth, mark ? -901.0f : 0.0f);
            EXPECT_EQ(overlay->depthOffset, mark ? 0.0f : 24.0f);
            EXPECT_EQ(overlay->alpha, 1.0f);
        }
        // Leaves an empty column between the tiles of two cases.
        x += 2;
    }
    // A tile made over an old one carries a fresh mark.
    Tile* old = PutTile(0, 2, kTileFloor, -1);
    // Holding the old sprite keeps its memory in use, so the new mark cannot come to the same
    // address and look like the old one.
    const Ref<Sprite> oldMark = old->OverlayImage();
    Tile* made = PutTile(0, 2, kTileDirtWall, -1);
    ASSERT_NE(made->OverlayImage(), nullptr);
    EXPECT_NE(made->OverlayImage(), oldMark);
    EXPECT_EQ(made->OverlayImage()->imageName, u"level/floor_x.png");
}

// A door shows its front when a wall stands beside it, and one side is enough: the metal door at
// (1,2) has a wall only on its left. The door at (1,1) has none and shows its side.
TEST_F(TileSetupTest, DoorImagesFollowTheWallsBeside) {
    DrawFloor({"#+#", " + ", "#M "});  // walls made after a door do not count
    EXPECT_EQ(Level::GetTileAt(1, 0)->doorImage->imageName, u"level/door_front.png");
    EXPECT_EQ(Level::GetTileAt(1, 1)->doorImage->imageName, u"level/door_side.png");
    EXPECT_EQ(Level::GetTileAt(1, 2)->doorImage->imageName, u"level/door_metal_front.png");
    EXPECT_EQ(Level::GetTileAt(1, 0)->digResistance, 0);
    EXPECT_EQ(Level::GetTileAt(1, 0)->image->depth, -1001.0f);
}

TEST_F(TileSetupTest, MinibossWallsRestoreWithTheirWireBits) {
    DrawFloor({".+."});
    Level::GetTileAt(1, 0)->sideFlags = 5;
    Level::SetMinibossWallAt(1, 0, kTileBossWall);
    Level::SetMinibossWallAt(2, 0, kTileBossWall);
    // Having an attachment is what binds a tile, so the tile itself will serve as one here.
    Level::GetTileAt(0, 0)->attachment = Level::GetTileAt(0, 0)->self<RenderableObject>();
    Level::SetMinibossWallAt(0, 0, kTileBossWall);  // a bound tile: nothing at all
    EXPECT_EQ(Level::GetTileTypeAt(0, 0), kTileFloor);
    EXPECT_EQ(Level::GetTileTypeAt(1, 0), kTileBossWall);
    EXPECT_TRUE(levelState().minibossWallsSet);
    ASSERT_EQ(levelState().minibossTiles.size(), 2u);
    Level::SetTileAt(2, 0, kTileFloor, -1);  // opened meanwhile: stays open
    // Only cells that still hold the boss wall go back. The door at (1,0) returns with its side
    // flags of 5, and the list of remembered tiles is not emptied by restoring.
    Level::RestoreMinibossWalls();
    EXPECT_EQ(Level::GetTileTypeAt(1, 0), kTileDoor);
    EXPECT_EQ(Level::GetTileAt(1, 0)->sideFlags, 5);
    EXPECT_EQ(Level::GetTileTypeAt(2, 0), kTileFloor);
    EXPECT_EQ(levelState().minibossTiles.size(), 2u);
}

// One call turns at most one tile and returns false if it did, so it has to be repeated until it
// returns true. In this 3x4 block the two inner cells turn in order of y, the second although the
// tile above it is no longer a border.
TEST_F(TileSetupTest, FixBorderCornerTurnsEnclosedBordersOneAtATime) {
    DrawFloor({"BBB", "BBB", "BBB", "BBB"});
    EXPECT_FALSE(Level::FixBorderCorner());
    EXPECT_EQ(Level::GetTileTypeAt(1, 1), kTileDirtWall);
    EXPECT_FALSE(Level::FixBorderCorner());
    EXPECT_EQ(Level::GetTileTypeAt(1, 2), kTileDirtWall);
    EXPECT_TRUE(Level::FixBorderCorner());
}

TEST_F(TileSetupTest, TorchDraws) {
    Tile* mushroom = PutTile(0, 0, kTileDirtWall, 1);
    Tile* crypt = PutTile(1, 0, kTileDirtWall, 0);
    // Started after both tiles are made, so their own draws are not among those of the torches.
    DrawRecorder draws;
    mushroom->AddTorch();
    EXPECT_EQ(draws.ranges(), (Ranges{{-2, 2}, {-2, 2}, {0, 1}, {0, 1}}));
    // The second draw is the vertical offset: results from -2 to 2 give offsets from -9 to -5.
    EXPECT_EQ(mushroom->torchOffsetY, draws.draws()[1].result - 7);
    EXPECT_EQ(mushroom->torchImage->imageName, u"entities/mushroom_light.png");
    // Emptied so that index 0 is the first draw of the next torch, the one that decides its flip.
    draws.clear();
    crypt->AddTorch();
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 1}}));
    EXPECT_TRUE(crypt->isWallTorch);
    EXPECT_EQ(crypt->torchImage->flip, draws.draws()[0].result == 0);
    EXPECT_EQ(std::make_pair(crypt->lightInner, crypt->lightOuter), std::make_pair(0.0f, 3.0f));
    EXPECT_TRUE(levelLists().lights.Contains(crypt));
}

TEST_F(TileSetupTest, CrackedResourceAndLiquids) {
    DrawFloor({"##~~.", "     "});
    // Dirt of the boss tileset keeps its image when cracked, and only the flag tells the
    // difference.
    Tile* bossDirt = PutTile(0, 1, kTileDirtWall, 5);
    const Ref<Sprite> kept = bossDirt->image;
    bossDirt->MakeCracked();
    EXPECT_EQ(bossDirt->image, kept);
    EXPECT_TRUE(bossDirt->cracked);
    Tile* wall = Level::GetTileAt(0, 0);
    // An odd value, so that an alpha of 1 afterwards shows the image was replaced and its alpha
    // not carried over, unlike when SetTileAt replaces a tile.
    wall->image->alpha = 3.0f;
    DrawRecorder draws;
    wall->MakeCracked();
    EXPECT_EQ(wall->image->imageName, u"level/zone1_wall_dirt_cracked.png");
    EXPECT_EQ(wall->image->alpha, 1.0f);
    EXPECT_TRUE(draws.draws().empty());
    // The resource picture follows the zone of the run at the time of the call, not the tileset of
    // the wall.
    runState().currentZone = 2;
    Level::GetTileAt(1, 0)->SetResourceSprite();
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 3}}));
    EXPECT_EQ(Level::GetTileAt(1, 0)->OverlayImage()->imageName, u"items/resource_diamond2.png");
    EXPECT_EQ(Level::GetTileAt(1, 0)->contents, 1);
    // The flag decides whether the water goes: true leaves floor behind, false leaves the water as
    // it was.
    Level::SplashLiquidAt(2, 0, true);
    EXPECT_EQ(Level::GetTileTypeAt(2, 0), kTileFloor);
    Level::SplashLiquidAt(3, 0, false);
    EXPECT_EQ(Level::GetTileTypeAt(3, 0), kTileWater);
    Level::LeaveLiquidAt(4, 0, true);
    EXPECT_EQ(Level::GetTileTypeAt(4, 0), kTileFloor);
}

TEST_F(TileSetupTest, LockedExitStairsAlsoOnAnEmptyCell) {
    DrawFloor({"."});
    Level::PlaceLockedExitStairs(0, 0);
    // Nothing stands at (4,4), yet the stairs are made. The exit map still counts one exit after
    // both calls, and (0,0) keeps its own.
    Level::PlaceLockedExitStairs(4, 4);
    EXPECT_EQ(Level::GetTileTypeAt(4, 4), kTileMinibossStairs);
    EXPECT_EQ(Level::GetTileLabelAt(0, 0), u"|198|DEFEAT THE MINIBOSS!|");
    EXPECT_EQ(Level::GetExitAt(0, 0)->x, -6);
    EXPECT_EQ(levelState().exitMap.Count(), 1);
}

TEST_F(TileSetupTest, WaterRetypedAndIceBroken) {
    DrawFloor({"~~.~"});
    test::PutTile(4, 0, kTileIce, 0);
    Level::RetypeAllWater(kTileTar);
    // The picture is four cells wide and so ends before the ice at x 4. Floor among the water is
    // left alone, and turning water to tar also sets the tar flag of the level.
    EXPECT_EQ(test::PictureOf(0, 0, 4, 1), (std::vector<std::string>{"tt.t"}));
    EXPECT_TRUE(levelState().levelHasTar);
    Level::BreakIceAt(4, 0);
    EXPECT_EQ(Level::GetTileTypeAt(4, 0), kTileFloor);
}

TEST_F(TileSetupTest, DefaultTilesetByZoneAndLevel) {
    RunState& run = runState();
    run.currentZone = 3;
    // With this setting the last argument alone picks the side in zone 3: -1 gives the hot tileset
    // and 1 the cold one. A boss floor takes the boss tileset wherever it lies.
    levelState().hotSideP = 1.0f;
    EXPECT_EQ(Tile::DefaultTileset(kTileFloor, 0, -1), kTilesetZone3Hot);
    EXPECT_EQ(Tile::DefaultTileset(kTileFloor, 0, 1), kTilesetZone3Cold);
    EXPECT_EQ(Tile::DefaultTileset(kTileBossFloor, 0, 1), kTilesetBoss);
    run.currentLevel = 4;
    EXPECT_EQ(Tile::DefaultTileset(kTileFloor, 0, 0), kTilesetBoss);
    run.currentLevel = -495;
    EXPECT_EQ(Tile::DefaultTileset(kTileFloor, 0, 0), kTilesetBoss);
    // Levels 4 and -495 gave the boss tileset above. Level 1 leaves the choice to the zone again,
    // and a zone without a tileset of its own, such as 9, falls back to the crypt.
    run.currentLevel = 1;
    run.currentZone = 5;
    EXPECT_EQ(Tile::DefaultTileset(kTileFloor, 0, 0), kTilesetZone5);
    run.currentZone = 9;
    EXPECT_EQ(Tile::DefaultTileset(kTileFloor, 0, 0), kTilesetCrypt);
}

}  // namespace
}  // namespace ossar
