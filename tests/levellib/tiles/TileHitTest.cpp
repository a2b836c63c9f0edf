/*
 * Tests what a hit does to a tile and what a tile does in its own update. Hit tests put one tile
 * in the middle of a small floor, strike it through a helper and then look the cell up again,
 * because a successful hit may put a new tile there. Update tests drive a single tile by beats or
 * frames and compare its timers, triggers and random draws. Global modes, run flags and the chain
 * flag influence the results, so tests set the ones they depend on before they strike or update.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/tiles/TileStatics.h"
#include "levellib/tiles/TilesFixture.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::PutTile;

class TileHitTest : public test::TilesTest {
protected:
    // A 5 x 5 floor of the tileset whose middle cell (2, 2) holds the tile type.
    static Tile* middleOf(int32_t type, int32_t tileset) {
        // The middle cell has neighbours on all eight sides, so breaking it leaves no gap in the
        // floor around it.
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 5; ++x) PutTile(x, y, x == 2 && y == 2 ? type : kTileFloor, tileset);
        return Level::GetTileAt(2, 2);
    }
    // Returns the tile's own answer, true when the hit had an effect. The reference keeps the
    // struck tile alive while the map cell is given another one.
    static bool hit(const char16_t* source, int32_t strength, Entity* attacker, int32_t mode = 0) {
        Ref<Tile> tile = Level::GetTileAt(2, 2)->self<Tile>();
        return tile->Hit(source, strength, 0, attacker, false, mode);
    }
    // Asks the map, not the struck tile, and so sees the replacement.
    static int32_t middleType() { return Level::GetTileTypeAt(2, 2); }
};

TEST_F(TileHitTest, WhatAHitLeaves) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t tileset;
        int32_t strength;
        const char16_t* source;
        bool byPlayer;
        bool hotCoalMode;
        bool answer;
        int32_t after;
    };
    // Tileset, strength and attacker decide together. Tileset 6 recedes only for a player's hit of
    // strength 1; strength 2 or a bomb without a player leaves floor. Stone needs strength 2, then
    // turns to hot coal in tileset 2, ice in tileset 3 and floor in tileset 0. Strength 0 still
    // opens a door and breaks a tileset 4 wall.
    const Case cases[] = {
        {"dirt wall", kTileDirtWall, 0, 1, u"playerShovel", true, false, true, kTileFloor},
        {"dirt wall, hot coal mode", kTileDirtWall, 0, 1, u"playerShovel", true, true, true, kTileHotCoal},
        {"dirt wall in tileset 6", kTileDirtWall, 6, 1, u"playerShovel", true, false, true, kTileReceded},
        {"tileset 6, strength 2", kTileDirtWall, 6, 2, u"playerShovel", true, false, true, kTileFloor},
        {"tileset 6, no player", kTileDirtWall, 6, 1, u"bomb", false, false, true, kTileFloor},
        {"strength 0 outside zone 4", kTileDirtWall, 0, 0, u"playerShovel", true, false, false,
         kTileDirtWall},
        {"strength 0 on a zone 4 wall", kTileDirtWall, 4, 0, u"bomb", true, false, true, kTileFloor},
        {"stone wall, tileset 2", kTileStoneWall, 2, 2, u"playerShovel", true, false, true, kTileHotCoal},
        {"stone wall, tileset 3", kTileStoneWall, 3, 2, u"playerShovel", true, false, true, kTileIce},
        {"stone wall, tileset 0", kTileStoneWall, 0, 2, u"playerShovel", true, false, true, kTileFloor},
        {"stone wall, too weak", kTileStoneWall, 2, 1, u"playerShovel", true, false, false, kTileStoneWall},
        {"wired door", kTileWiredDoor, 0, 1, u"playerShovel", true, false, true, kTileWireFloor},
        {"door, strength 0", kTileDoor, 0, 0, u"playerShovel", true, false, true, kTileFloor},
        {"rat familiar", kTileDirtWall, 0, 1, u"RAT FAMILIAR", true, false, false, kTileDirtWall},
        {"a floor is no wall", kTileFloor, 0, 5, u"bomb", true, false, false, kTileFloor},
        {"border", kTileBorder, 0, 5, u"bomb", true, false, false, kTileBorder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFloor();
        // Set in each round, together with the coal mode, so that no case depends on the one
        // before it.
        tileStatics().hitChainFlag = true;
        tileStatics().hotCoalRunMode = c.hotCoalMode;
        Ref<Player> player = AddPlayer(0, 2, 3);
        middleOf(c.type, c.tileset);
        EXPECT_EQ(hit(c.source, c.strength, c.byPlayer ? player.get() : nullptr), c.answer);
        EXPECT_EQ(middleType(), c.after);
        // The replacement must keep the tileset of the wall it replaces.
        if (c.answer) {
            EXPECT_EQ(Level::GetTileAt(2, 2)->tileset, c.tileset);
        }
    }
}

TEST_F(TileHitTest, ModeThreeAndDeletedTilesRefuse) {
    middleOf(kTileDirtWall, 0);
    // Mode 3 refuses a hit that would break this wall in mode 0. The wall is still there
    // afterwards, as the second half needs.
    EXPECT_FALSE(hit(u"bomb", 1, nullptr, 3));
    Ref<Tile> wall = Level::GetTileAt(2, 2)->self<Tile>();
    // The reference keeps the dead tile usable, so the refusal comes from its state and not from a
    // missing tile.
    wall->Die();
    EXPECT_FALSE(wall->Hit(u"bomb", 1, 0, nullptr, false, 0));
}

TEST_F(TileHitTest, IndestructibleOnlyWhileTheChainFlagIsSet) {
    middleOf(kTileDirtWall, 0);
    Level::GetTileAt(2, 2)->indestructible = true;
    tileStatics().hitChainFlag = true;
    // The refused hit must come first: the accepted one below breaks the wall.
    EXPECT_FALSE(hit(u"bomb", 1, nullptr));
    tileStatics().hitChainFlag = false;
    EXPECT_TRUE(hit(u"bomb", 1, nullptr));
}

// With the pickaxe the number of hits counts, not the strength: stone takes two hits even at
// strength 5, although strength 2 breaks it at once with a plain shovel source and no pickaxe. A
// catacomb wall takes three and dirt one.
TEST_F(TileHitTest, PickaxeCracksBeforeItBreaks) {
    for (auto [type, hits] :
         {std::pair{kTileStoneWall, 2}, std::pair{kTileCatacombWall, 3}, std::pair{kTileDirtWall, 1}}) {
        ResetFloor();
        Ref<Player> player = AddPlayer(0, 2, 3);
        player->slotMap[u"shovel"] = u"pickaxe";
        middleOf(type, 0);
        // Runs for the hits before the last. For catacomb walls these are hits 1 and 2, for dirt
        // there are none. A hit that only cracks the wall still answers true.
        for (int32_t i = 1; i < hits; ++i) {
            EXPECT_TRUE(hit(u"playerShovel", 5, player.get()));
            EXPECT_EQ(middleType(), type);
            EXPECT_TRUE(Level::GetTileAt(2, 2)->cracked);
            EXPECT_EQ(Level::GetTileAt(2, 2)->pickaxeHits, i);
        }
        EXPECT_TRUE(hit(u"playerShovel", 5, player.get()));
        EXPECT_EQ(middleType(), kTileFloor) << type;
    }
}

TEST_F(TileHitTest, LockedDoorNeedsAKey) {
    Ref<Player> player = AddPlayer(0, 2, 3);
    middleOf(kTileLockedDoor, 0);
    // Without a key neither the player nor a strong bomb gets through, so strength is no
    // substitute.
    EXPECT_FALSE(hit(u"playerShovel", 1, player.get()));
    EXPECT_FALSE(hit(u"bomb", 5, nullptr));
    EXPECT_EQ(middleType(), kTileLockedDoor);
    player->miscItems.push_back(u"misc_key");
    EXPECT_TRUE(hit(u"playerShovel", 1, player.get()));
    EXPECT_EQ(middleType(), kTileFloor);
    // Opening the door uses up the key.
    EXPECT_FALSE(player->HasItem(u"misc_key"));
}

TEST_F(TileHitTest, MetalDoorOpensClosesAndBreaks) {
    // The player stands on the door cell itself, which later keeps the door from closing.
    Ref<Player> player = AddPlayer(0, 2, 2);
    middleOf(kTileMetalDoor, 0);
    Audio::SetFixedBeat(5);
    // Opening and closing each count as one tile change, although the tile keeps its type
    // throughout.
    const int32_t changes = levelState().tileChangeCount;
    EXPECT_TRUE(hit(u"playerShovel", 1, player.get()));
    Tile* door = Level::GetTileAt(2, 2);
    EXPECT_EQ(door->type, kTileMetalDoor);
    EXPECT_EQ(door->doorOpenBeat, 5);
    EXPECT_FALSE(door->collides);
    EXPECT_EQ(levelState().tileChangeCount, changes + 1);

    BeatClock& clock = beatClock();
    // The door opened on beat 5. On beat 7 it is too early to close; on beat 8, three beats after
    // opening, only the player in the doorway holds it.
    clock.levelBeatCounter = 7;
    door->Update();
    EXPECT_EQ(door->doorOpenBeat, 5) << "two beats later";
    clock.levelBeatCounter = 8;
    door->Update();
    EXPECT_EQ(door->doorOpenBeat, 5) << "the player stands in the door";
    player->x = 1;
    door->Update();
    EXPECT_EQ(door->doorOpenBeat, -1);
    EXPECT_TRUE(door->collides);
    EXPECT_EQ(levelState().tileChangeCount, changes + 2);

    // The shovel opens the door again, and the bomb then destroys it while it is open.
    EXPECT_TRUE(hit(u"playerShovel", 1, player.get()));
    EXPECT_TRUE(hit(u"bomb", 1, nullptr));
    EXPECT_EQ(middleType(), kTileFloor);
}

// Digging out a wall at the edge of the map puts new dirt walls on the neighbouring cells that
// have no tile. Here (1, 0) already has floor, so seven of the eight neighbours are filled.
TEST_F(TileHitTest, DiggingAtTheEdgeEnclosesTheHole) {
    PutTile(0, 0, kTileDirtWall);
    PutTile(1, 0, kTileFloor);
    const int32_t before = levelLists().render.Count();
    EXPECT_TRUE(Level::GetTileAt(0, 0)->Hit(u"bomb", 1, 0, nullptr, false, 0));
    std::vector<Point> made;
    // Other renderable objects and deleted tiles are left out, so the list holds just the live
    // tiles in the order they were added.
    for (const Ref<RenderableObject>& object : levelLists().render.ToArray())
        if (auto* tile = dynamic_cast<Tile*>(object.get()); tile && !tile->deleted)
            made.emplace_back(tile->x, tile->y);
    // New tiles stand at the end of the render list: first the floor in the hole, then the walls,
    // in a fixed order round it that the test also checks.
    const std::vector<Point> created(made.end() - 8, made.end());
    const Point expected[] = {{0, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    ASSERT_EQ(levelLists().render.Count(), before - 1 + 8) << "the wall goes, a floor and seven walls come";
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(created[i].Equals(expected[i])) << i;
    for (size_t i = 1; i < 8; ++i)
        EXPECT_EQ(Level::GetTileTypeAt(expected[i].x, expected[i].y), kTileDirtWall);
}

TEST_F(TileHitTest, DropsOfShopWallsAndContents) {
    struct Case {
        int32_t type;
        int32_t contents;
        const char16_t* source;
        int32_t runFlags;
        bool goldRun;
        std::vector<String> items;
    };
    // A shop wall drops a coin unless the source is the ogre, in whatever letter case, or run flag
    // 0x10 is set. For dirt walls the contents decide: 1 gives a diamond, or the coin0 item in
    // gold run mode, and 2 gives a bomb.
    const Case cases[] = {
        {kTileShopWall, 0, u"ogre", 0, false, {}},
        {kTileShopWall, 0, u"OgRe", 0, false, {}},
        {kTileShopWall, 0, u"playerShovel", 0, false, {u"resource_coin10"}},
        {kTileCrackedShopWall, 0, u"bomb", 0, false, {u"resource_coin10"}},
        {kTileShopWall, 0, u"bomb", 0x10, false, {}},
        {kTileDirtWall, 1, u"bomb", 0, false, {u"resource_diamond2"}},
        {kTileDirtWall, 1, u"bomb", 0, true, {u"resource_coin0"}},
        {kTileDirtWall, 2, u"bomb", 0, false, {u"bomb"}},
    };
    for (const Case& c : cases) {
        ResetFloor();
        runState().currentZone = 2;
        runState().runFlags = c.runFlags;
        tileStatics().goldRunMode = c.goldRun;
        // The contents belong to the wall and must be set before the hit that releases them.
        middleOf(c.type, 0)->contents = c.contents;
        EXPECT_TRUE(hit(c.source, 5, nullptr));
        EXPECT_EQ(ItemsAt(2, 2), c.items) << c.type << " " << c.contents;
    }
}

TEST_F(TileHitTest, ZoneFourChainHitsItsWallNeighbours) {
    // Every cell is a wall of tileset 4 except for the kind of (2, 1), so anything the chain
    // reaches shows up as floor.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x) PutTile(x, y, kTileDirtWall, 4);
    PutTile(2, 1, kTileStoneWall, 4);
    Ref<Player> player = AddPlayer(0, 0, 0);
    EXPECT_TRUE(hit(u"playerShovel", 1, player.get()));
    EXPECT_TRUE(tileStatics().hitChainFlag);
    EXPECT_EQ(middleType(), kTileFloor);
    EXPECT_EQ(Level::GetTileTypeAt(1, 2), kTileFloor);
    EXPECT_EQ(Level::GetTileTypeAt(3, 2), kTileFloor);
    EXPECT_EQ(Level::GetTileTypeAt(2, 3), kTileFloor);
    EXPECT_EQ(Level::GetTileTypeAt(2, 1), kTileStoneWall) << "strength 1 does not break stone";
    // The chain goes one step only. (1, 1) touches the dug cell (1, 2) and would have fallen if
    // the neighbours had passed the hit on.
    EXPECT_EQ(Level::GetTileTypeAt(1, 1), kTileDirtWall);
}

class TileUpdateTest : public test::TilesTest {};

TEST_F(TileUpdateTest, MinibossStairsUnlock) {
    Tile* stairs = PutTile(3, 3, kTileMinibossStairs);
    // Creation has two steps: the template makes the object and the member call of the same name
    // sets it up.
    Ref<Enemy> miniboss = New<Enemy>();
    miniboss->New();
    miniboss->exitMiniboss = true;
    runState().runFlags = 0x4;
    New<Sarcophagus>()->New(0, 0, 1);
    stairs->Update();
    EXPECT_EQ(Level::GetExitAt(3, 3), nullptr) << "a miniboss lives";
    // The override lets the stairs open although the miniboss is still alive.
    tileStatics().minibossOverride = true;
    stairs->Update();
    const Ref<Point> exit = Level::GetExitAt(3, 3);
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->Equals(Point(-3, runState().currentZone)));
    EXPECT_TRUE(stairs->image->depthFlag);
    EXPECT_EQ(stairs->image->depth, -1001.0f);

    // With the run flags cleared and the sarcophagus still on the floor, the update gives the
    // stairs a hint text.
    Tile* second = PutTile(5, 5, kTileMinibossStairs);
    runState().runFlags = 0;
    second->Update();
    EXPECT_EQ(second->hintText, u"|180|DESTROY THE SARCOPHAGUS!|");
}

// No sarcophagus was made here, so the stairs neither open nor show the hint.
TEST_F(TileUpdateTest, MinibossStairsStayLockedWithoutSarcophagi) {
    Tile* stairs = PutTile(3, 3, kTileMinibossStairs);
    runState().runFlags = 0x80;
    stairs->Update();
    EXPECT_EQ(Level::GetExitAt(3, 3), nullptr);
    EXPECT_TRUE(stairs->hintText.empty());
}

TEST_F(TileUpdateTest, GeyserErruptsEveryFourBeats) {
    Tile* geyser = PutTile(0, 0, kTileGeyser);
    // Pairs of current beat and expected next eruption. Beat 3 is early and changes nothing; beat
    // 4 is due and gives 8. Beat 9 is late, and the next one counts from it: 9 + 4 = 13, not 12.
    const std::pair<int32_t, int32_t> beats[] = {{0, 4}, {3, 4}, {4, 8}, {9, 13}};
    for (auto [beat, next] : beats) {
        Audio::SetFixedBeat(beat);
        geyser->Update();
        EXPECT_EQ(geyser->geyserNextBeat, next) << beat;
    }
}

// One flicker takes three draws in a fixed order: the pause, then a fraction for the brightness,
// then one for the outer radius. Another order would change what later users of the random source
// get.
TEST_F(TileUpdateTest, TorchFlickerDraws) {
    Tile* torch = PutTile(0, 0, kTileFloor);
    torch->torchLevel = 3;
    torch->torchInnerRadius = 1;
    torch->torchOuterRadius = 3;
    test::RandomStateGuard guard(77, -1);
    DrawRecorder draws;
    torch->Update();
    ASSERT_EQ(draws.draws().size(), 3u);
    EXPECT_EQ(draws.ranges()[0], std::make_pair(0, 11));
    EXPECT_EQ(draws.draws()[1].kind, DrawObserver::Kind::Fraction);
    EXPECT_EQ(draws.draws()[2].kind, DrawObserver::Kind::Fraction);
    // The frame counter starts at 0 here, so a draw of 0 means the next flicker in frame 8 and a
    // draw of 11 means frame 19.
    EXPECT_EQ(torch->flickerNextFrame, draws.draws()[0].result + 8);
    // The recorder keeps fractions as integers in units of 1 / 2^24.
    const double f1 = draws.draws()[1].result / 16777216.0;
    const double f2 = draws.draws()[2].result / 16777216.0;
    // A fraction of 0.25 gives brightness 0.9; from 0.5 upwards the sum is capped at 1.
    EXPECT_EQ(torch->brightness, static_cast<float>(std::min(0.8 + 0.4 * f1, 1.0)));
    EXPECT_EQ(torch->lightOuter, static_cast<float>(3 + 2.5 * f2));
    EXPECT_EQ(torch->lightInner, 1.0f);
    EXPECT_EQ(torch->lightFalloff, 4.25f);
    EXPECT_NE(randomState().savedRandomSeed, -1) << "each fraction saves the seed before its step";

    // Stops one frame short of the flicker, so the single step after the loop must bring exactly
    // three more draws.
    for (int32_t frame = 1; frame < torch->flickerNextFrame; ++frame) {
        NextFrame();
        torch->Update();
    }
    EXPECT_EQ(draws.draws().size(), 3u) << "no flicker before the next flicker frame";
    NextFrame();
    torch->Update();
    EXPECT_EQ(draws.draws().size(), 6u);
}

TEST_F(TileUpdateTest, RingOfShadowsDimsTorchesWithoutDrawing) {
    Ref<Player> player = AddPlayer(0, 5, 5);
    player->slotMap[u"ring"] = u"ring_shadows";
    Tile* torch = PutTile(0, 0, kTileFloor);
    torch->torchLevel = 3;
    DrawRecorder draws;
    torch->Update();
    // The dimmed torch leaves the random source alone, so wearing the ring changes how many draws
    // a frame takes.
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_EQ(torch->lightInner, 0.01f);
    EXPECT_EQ(torch->lightOuter, 0.01f);
}

TEST_F(TileUpdateTest, WireFlashRedrawsItsPause) {
    Tile* wire = PutTile(0, 0, kTileWireFloor);
    wire->flashImage = Sprite::New(u"flash");
    // First update: the countdown goes from 2 to 1. Second: the flash frames go from 2 to 1.
    // Third: the flash ends, the frames return to 3 and a new pause of 1800 to 3600 is drawn, the
    // only draw of the three.
    wire->flashCountdown = 2;
    wire->flashFrames = 2;
    DrawRecorder draws;
    wire->Update();
    EXPECT_EQ(wire->flashCountdown, 1);
    wire->Update();
    EXPECT_EQ(wire->flashFrames, 1);
    EXPECT_TRUE(draws.draws().empty());
    wire->Update();
    ASSERT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{1800, 3600}}));
    EXPECT_EQ(wire->flashFrames, 3);
    EXPECT_EQ(wire->flashCountdown, draws.draws()[0].result);
}

TEST_F(TileUpdateTest, StepTriggerRemembersThePlayerOnIt) {
    Tile* tile = PutTile(1, 1, kTileFloor);
    tile->stepTrigger = 4;
    Ref<Player> player = AddPlayer(0, 1, 1);
    tile->Update();
    EXPECT_EQ(tile->lastTriggerEntity.get(), player);
    // Stepping off clears the remembered player at the next update, not at the move itself.
    player->x = 2;
    tile->Update();
    EXPECT_EQ(tile->lastTriggerEntity.get(), nullptr);
}

}  // namespace
}  // namespace ossar
