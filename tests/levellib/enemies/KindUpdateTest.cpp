/*
 * Runs Update on single enemy kinds, crates and a dirt mound, and checks the resulting frames,
 * flips, offsets and state changes. Tests mostly write the fields directly, set shared inputs such
 * as the frame counter, run flags, beat clock or player position, call Update and read the fields
 * back. Many cases reuse one object, so state left by one step is the starting point of the next
 * and the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/BeatFixture.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Ogre.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/MoleDirt.h"
#include "levellib/tiles/TileStatics.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;

// Prepares the game data and player caches around the beat fixture. The base setup runs first and
// the base teardown last, so the additions here exist strictly inside its lifetime.
class KindUpdateTest : public test::BeatFixture {
protected:
    void SetUp() override {
        BeatFixture::SetUp();
        ResetPlayerCaches();
        XMLError error;
        // A minimal item document, with the slot of the two items, replaces the full game data. It
        // is global, so TearDown resets it to keep it from reaching later tests.
        gameDataDocument() =
            ParseXML(u"<game><items><head_monocle slot=\"head\"/><charm_nazar slot=\"misc\"/></items></game>",
                     &error, kXMLTidyText);
        ASSERT_TRUE(gameDataDocument());
        tileStatics().fullView = true;
    }
    void TearDown() override {
        gameDataDocument().reset();
        ResetPlayerCaches();
        BeatFixture::TearDown();
    }
    // Writes the slot map directly, so the player caches have to be reset afterwards. Otherwise an
    // answer cached before the item was worn could still be used.
    static void wear(Player& player, const char16_t* slot, const char16_t* item) {
        player.slotMap[slot] = item;
        ResetPlayerCaches();
    }
    // Gives the enemy a sprite, so that Update has a flip to write and the test has one to read.
    template <class Kind>
    static Ref<Kind> withSprite(Ref<Kind> enemy) {
        enemy->sprite = Sprite::New(u"test");
        return enemy;
    }
    // Puts the entity on (x, y) as if it had just stepped there from (fromX, fromY).
    static void stepped(Entity& e, int32_t fromX, int32_t fromY, int32_t x, int32_t y) {
        e.lastX = fromX;
        e.lastY = fromY;
        e.x = x;
        e.y = y;
    }
};

TEST_F(KindUpdateTest, ZombieFramesByDirectionAndDelay) {
    Ref<Zombie> zombie = withSprite(Place<Zombie>(0, 0));
    // direction, move delay, frame, flip (a sprite flipped beforehand keeps its flip without a side)
    const std::tuple<int32_t, int32_t, int32_t, bool> cases[] = {
        {0, 1, 8, true},  {0, 2, 12, true}, {2, 1, 0, false}, {2, 3, 4, false},
        {1, 0, 16, true}, {1, 2, 20, true}, {3, 1, 0, true},  {-1, 2, 4, true}};
    // The direction picks the base frame: 8 for 0, 16 for 1, and 0 for 2, 3 and -1. A move delay
    // above 1 adds 4, so direction 1 with delay 2 gives 20. Direction 0 sets the flip, 2 clears
    // it, and the others leave it as it was.
    for (auto [direction, delay, frame, flip] : cases) {
        zombie->sprite->flip = true;
        zombie->walkDirection = direction;
        zombie->moveDelay = delay;
        zombie->Update();
        EXPECT_EQ(zombie->frameOverride, frame) << direction << " " << delay;
        EXPECT_EQ(zombie->sprite->flip, flip) << direction << " " << delay;
    }
}

TEST_F(KindUpdateTest, ElectricZombieFramesOnAndOffTheWire) {
    DrawFloor({"#####", "#...#", "#####"});
    test::PutTile(2, 1, kTileWireFloor);
    Ref<ZombieElectric> zombie = withSprite(Place<ZombieElectric>(2, 1));
    // x, direction, alternate frames, frame
    const std::tuple<int32_t, int32_t, bool, int32_t> cases[] = {
        {2, 0, false, 24}, {2, 1, true, 40},  {2, 3, true, 8},  {1, 2, true, 16}, {1, 2, false, 20},
        {1, 1, true, 32},  {1, 1, false, 36}, {3, -1, true, 0}, {3, 3, false, 4}};
    // Off the wire the base is 16 sideways, 32 for direction 1 and 0 otherwise, plus 4 when
    // altFrames is false: direction 1 without it gives 36. On the wire at x = 2 the base gains 8
    // and altFrames makes no difference, so direction 0 gives 24 and direction 1 gives 40.
    for (auto [x, direction, alt, frame] : cases) {
        zombie->x = zombie->lastX = x;
        zombie->walkDirection = direction;
        zombie->altFrames = alt;
        zombie->Update();
        EXPECT_EQ(zombie->frameOverride, frame) << x << " " << direction << " " << alt;
    }
    zombie->walkDirection = 0;
    zombie->Update();
    EXPECT_TRUE(zombie->sprite->flip);
    zombie->walkDirection = 2;
    zombie->Update();
    EXPECT_FALSE(zombie->sprite->flip);
}

TEST_F(KindUpdateTest, ArmadilloRollFrames) {
    Ref<Armadillo> armadillo = withSprite(Place<Armadillo>(0, 0));
    // roll direction, level, frame counter, frame
    const std::tuple<int32_t, int32_t, int32_t, int32_t> cases[] = {
        {0, 1, 0, 7}, {2, 1, 7, 10}, {1, 1, 2, 4},  {3, 1, 13, 5}, {4, 1, 0, 7},
        {6, 2, 5, 9}, {6, 3, 0, 11}, {7, 3, 6, 14}, {4, 3, 1, 15}, {5, 3, 4, 17}};
    // The animation step is the frame counter halved, modulo 4. Below level 3 it is added to 3 for
    // directions 1 and 3 and to 7 otherwise. At level 3 the base is 11 for directions 6 and 7, and
    // 15 for 4 and 5. For example, counter 13 gives 6, then step 2, and direction 3 shows frame 5.
    for (auto [direction, level, counter, frame] : cases) {
        armadillo->rollDirection = direction;
        armadillo->level = level;
        gameStatics().frameCounter = counter;
        armadillo->Update();
        EXPECT_EQ(armadillo->frameOverride, frame) << direction << " " << level << " " << counter;
    }
    // The same leftward step is used for both checks below, because rolling and idling treat it in
    // opposite ways.
    stepped(*armadillo, 3, 0, 2, 0);
    armadillo->Update();
    EXPECT_TRUE(armadillo->sprite->flip) << "rolling: a move to the left sets the flip";
    armadillo->rollDirection = -1;
    armadillo->Update();
    EXPECT_FALSE(armadillo->sprite->flip) << "idle: a move to the left clears it";
    EXPECT_EQ(armadillo->frameOverride, -1);
}

TEST_F(KindUpdateTest, IdleArmadilloWatchesForAChargeOnlyWhileAwake) {
    DrawFloor({"#########", "#.......#", "#########"});
    AddPlayer(6, 1);
    Ref<Armadillo> armadillo = Place<Armadillo>(2, 1);
    armadillo->Update();
    EXPECT_EQ(armadillo->nextRollDirection, -1) << "asleep";
    armadillo->awake = true;
    armadillo->recoverCount = 2;
    // An arbitrary marker: if it survives the update, the recovering armadillo has not touched its
    // frame.
    armadillo->frameOverride = 9;
    armadillo->Update();
    EXPECT_EQ(armadillo->nextRollDirection, -1) << "recovering";
    EXPECT_EQ(armadillo->frameOverride, 9) << "recovering keeps its frame";
    armadillo->recoverCount = 0;
    armadillo->Update();
    EXPECT_EQ(armadillo->nextRollDirection, 0) << "the player stands in line to the right";
}

TEST_F(KindUpdateTest, ShieldedSkeletonsFaceAndRaiseTheShield) {
    Ref<ArmoredSkeleton> skeleton = withSprite(Place<ArmoredSkeleton>(2, 2));
    skeleton->facing = 0;
    skeleton->shieldDirection = 1;
    skeleton->shieldPending = true;
    skeleton->shieldFixed = false;
    // The step from y = 3 to y = 2 is an upward move, which the pending shield turns into
    // direction 3 in place of the earlier 1.
    stepped(*skeleton, 2, 3, 2, 2);
    skeleton->Update();
    EXPECT_TRUE(skeleton->sprite->flip);
    EXPECT_EQ(skeleton->shieldDirection, 3) << "the last move went up";
    EXPECT_FALSE(skeleton->shieldPending);
    EXPECT_EQ(skeleton->frameOverride, 0);

    Ref<SkeletonKnight> knight = withSprite(Place<SkeletonKnight>(4, 4));
    knight->facing = 0;
    // The marker frame shows whether Update wrote anything. While holdFrame is set both frame and
    // flip stay; once it is cleared, facing 0 produces the flip and frame 0 as for the other
    // skeleton.
    knight->frameOverride = 5;
    knight->Update();
    EXPECT_FALSE(knight->sprite->flip) << "a knight holds its frame by default";
    EXPECT_EQ(knight->frameOverride, 5);
    knight->holdFrame = false;
    knight->Update();
    EXPECT_TRUE(knight->sprite->flip);
    EXPECT_EQ(knight->frameOverride, 0);
}

TEST_F(KindUpdateTest, BlademasterOffsetsAndRunFlagDeath) {
    Ref<Blademaster> blade = withSprite(Place<Blademaster>(0, 0));
    blade->Update();
    EXPECT_EQ(blade->spriteXOffset, -13.0f);
    EXPECT_EQ(blade->frameOverride, -1);
    blade->sprite->flip = true;
    blade->lunging = true;
    blade->Update();
    EXPECT_EQ(blade->spriteXOffset, -2.0f);
    EXPECT_EQ(blade->frameOverride, 16);
    blade->standardShadow = true;
    // The value 1 matches neither -13 nor -2, so finding it unchanged proves that the offset was
    // not rewritten.
    blade->spriteXOffset = 1.0f;
    blade->Update();
    EXPECT_EQ(blade->spriteXOffset, 1.0f) << "the standard shadow keeps its offset";

    // This bit makes the update delete the blademaster and take away its coins. It comes last
    // because the object is dead afterwards.
    runState().runFlags = 0x1000;
    blade->coinsToDrop = 4;
    blade->Update();
    EXPECT_TRUE(blade->deleted);
    EXPECT_EQ(blade->coinsToDrop, 0);
}

TEST_F(KindUpdateTest, BeetleDropsWhenAPlayerComesClose) {
    DrawFloor({"#######", "#.....#", "#.....#", "#######"});
    // From (5, 1) the player is three tiles from the first beetle and about 1.41 from the second,
    // so both keep hanging. Moving to (4, 1) brings the distance to the second down to 1, and (3,
    // 1) does the same for the first.
    Ref<Player> player = AddPlayer(5, 1);
    Ref<Beetle> hot = Place<Beetle>(2, 1, 1);
    Ref<Beetle> cold = Place<Beetle>(4, 2, 2);
    hot->Update();
    EXPECT_TRUE(hot->hanging);
    cold->Update();
    EXPECT_TRUE(cold->hanging) << "a diagonal neighbour is farther than one tile";
    player->x = 4;
    player->y = 1;
    cold->Update();
    EXPECT_FALSE(cold->hanging);
    EXPECT_EQ(Level::GetTileTypeAt(4, 2), kTileIce);
    player->x = 3;
    hot->Update();
    EXPECT_EQ(Level::GetTileTypeAt(2, 1), kTileHotCoal);
    EXPECT_EQ(hot->frameOverride, 0) << "the beat phase without a song";
}

TEST_F(KindUpdateTest, WallMonsterWakesByItsLevelsReach) {
    DrawFloor({"#####", "#...#", "#...#", "#####"});
    // The player is about 1.41 tiles from (2, 2). That exceeds the reach of level 1 but not that
    // of level 2, so the same spot serves for both walls.
    AddPlayer(1, 1);
    Ref<FakeWall> near = Place<FakeWall>(2, 2, 1);
    near->hiding = true;
    near->Update();
    EXPECT_TRUE(near->hiding) << "level 1 reaches one tile, not the diagonal";
    EXPECT_EQ(near->frameOverride, 0);
    Ref<FakeWall> far = Place<FakeWall>(2, 2, 2);
    far->hiding = true;
    Audio::SetFixedBeat(4);
    far->Update();
    EXPECT_FALSE(far->hiding);
    EXPECT_EQ(far->moveDelay, 1) << "woken under a fixed beat the players have not moved in";
    EXPECT_EQ(far->frameOverride, -1);
}

TEST_F(KindUpdateTest, GargoylesWakeWatchAndLeave) {
    DrawFloor({"########", "#......#", "########"});
    Ref<Player> player = AddPlayer(1, 1);
    Ref<Gargoyle> watcher = Place<Gargoyle>(5, 1, 4);
    watcher->Update();
    EXPECT_EQ(watcher->frameOverride, 0) << "beyond 2.5 tiles";
    // Now two tiles away instead of four, which is inside the 2.5 tile limit, so the frame
    // override is released.
    player->x = 3;
    watcher->Update();
    EXPECT_EQ(watcher->frameOverride, -1);

    Ref<Gargoyle> sleeper = Place<Gargoyle>(4, 1, 2);
    sleeper->Update();
    EXPECT_TRUE(sleeper->awake);
    EXPECT_EQ(sleeper->frameOverride, 2);

    Ref<Gargoyle> pending = Place<Gargoyle>(6, 1, 7);
    // Membership in this list decides what happens to a level 7 gargoyle away from its wall: a
    // listed one is parked at x = -9999 and kept, an unlisted one is deleted.
    levelLists().pendingGargoyles.Add(pending);
    Ref<Gargoyle> lost = Place<Gargoyle>(2, 1, 7);
    pending->Update();
    lost->Update();
    EXPECT_EQ(pending->x, -9999);
    EXPECT_FALSE(pending->deleted);
    EXPECT_TRUE(lost->deleted) << "a final-floor gargoyle off its wall";
}

TEST_F(KindUpdateTest, CrateShowsWhatItHoldsUnderTheMonocle) {
    DrawFloor({"#####", "#...#", "#####"});
    Ref<Player> player = AddPlayer(1, 1);
    Ref<Crate> crate = Place<Crate>(3, 1);
    crate->contents = u"food_1";
    crate->baseHeight = -3;
    crate->Update();
    EXPECT_FALSE(crate->contentImage);
    EXPECT_EQ(crate->spriteYOffset, -3.0f);
    // The same crate showed no image a moment ago, so the monocle alone accounts for the one that
    // appears now.
    wear(*player, u"head", u"head_monocle");
    {
        DrawRecorder draws;
        crate->Update();
        EXPECT_EQ(draws.draws().size(), 2u) << "only the bouncer draws: the contents were given";
    }
    ASSERT_TRUE(crate->contentImage);
    EXPECT_EQ(crate->contentImage->imageName, u"items/food_1");
    EXPECT_TRUE(crate->contentBouncer);

    // special contents code, run flags, name shown (empty: none), bouncer
    const std::tuple<int32_t, int32_t, const char16_t*, bool> cases[] = {
        {-3, 0, u"", false},
        {-2, 0, u"items/bomb_3", true},
        {-1, 0, u"items/bomb", true},
        {-1, 0x10, u"items/resource_coin10", false},
        {10, 0, u"items/resource_coin10", false},
        {30, 0, u"items/resource_hoard_gold_small", false},
        {50, 0, u"items/resource_hoard_gold", false}};
    for (auto [code, flags, name, bounces] : cases) {
        // A fresh crate per case, because an image or bouncer created for one code would still be
        // present for the next. The monocle stays on throughout.
        Ref<Crate> special = Place<Crate>(2, 1);
        special->contentsChosen = true;
        special->specialContents = true;
        special->contentsCode = code;
        runState().runFlags = flags;
        special->Update();
        // A missing image is mapped to an empty string, so code -3 can be compared in the same way
        // as the codes that do show something.
        EXPECT_EQ(special->contentImage ? special->contentImage->imageName : String(), String(name)) << code;
        EXPECT_EQ(static_cast<bool>(special->contentBouncer), bounces) << code;
    }
}

TEST_F(KindUpdateTest, BarrelAndClosingCrateFrames) {
    Ref<Crate> barrel = withSprite(Place<Crate>(0, 0));
    barrel->crateType = 1;
    barrel->Update();
    EXPECT_EQ(barrel->frameOverride, 0);
    // facing, frame counter, frame, vertical offset
    const std::tuple<int32_t, int32_t, int32_t, float> cases[] = {
        {0, 0, 9, 0.0f}, {5, 15, 12, 0.0f}, {3, 4, 6, 4.0f}, {1, 9, 3, 0.0f}};
    // The offset of 4 for facing 3 must be gone again in the case after it, so Update has to
    // assign the offset rather than add to it.
    for (auto [facing, counter, frame, offset] : cases) {
        barrel->facing = facing;
        gameStatics().frameCounter = counter;
        barrel->Update();
        EXPECT_EQ(barrel->frameOverride, frame) << facing;
        EXPECT_EQ(barrel->spriteYOffset, offset) << facing;
    }

    Ref<Crate> closing = withSprite(Place<Crate>(1, 0));
    closing->crateType = 3;
    // The countdown holds frame 4 for two updates, and the third gives the override up with -1.
    // The flipped field is carried over to the sprite.
    closing->countdown = 2;
    closing->flipped = true;
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 3; ++i) {
        closing->Update();
        frames.push_back(closing->frameOverride);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{4, 4, -1}));
    EXPECT_TRUE(closing->sprite->flip);
}

TEST_F(KindUpdateTest, DragonRoarsAndBreathesFire) {
    DrawFloor({"#############", "#...........#", "#############"});
    AddPlayer(1, 1);
    Ref<Dragon> dragon = Place<Dragon>(11, 1, 2);
    dragon->dormant = true;
    dragon->Update();
    EXPECT_TRUE(dragon->roared) << "visible";
    EXPECT_TRUE(dragon->alwaysActive);
    EXPECT_FALSE(dragon->dormant);
    EXPECT_FALSE(dragon->movedFlag);

    gameStatics().fearCounter = -1;
    Audio::SetFixedBeat(3);
    // The fire sequence runs from state 1 to 2 and back to 0. State 1 waits for the players' move.
    // The update that enters state 2 leaves frame 6 in place, and the following ones advance it to
    // 7 and then 8.
    dragon->fireState = 1;
    dragon->frameOverride = 6;
    dragon->Update();
    EXPECT_EQ(dragon->fireState, 1) << "the players have not moved";
    beatClock().fixedBeatMoved = true;
    dragon->Update();
    EXPECT_EQ(dragon->fireState, 2);
    EXPECT_EQ(dragon->frameOverride, 6);
    dragon->Update();
    EXPECT_EQ(dragon->frameOverride, 7) << "the shot";
    dragon->Update();
    EXPECT_EQ(dragon->frameOverride, 8) << "early in the beat after the shot";
    dragon->frameOverride = 8;
    // Taking the moved mark back ends the breath: the next update returns to state 0, releases the
    // frame and sets a move delay of 2.
    beatClock().fixedBeatMoved = false;
    dragon->Update();
    EXPECT_EQ(dragon->fireState, 0);
    EXPECT_EQ(dragon->moveDelay, 2);
    EXPECT_EQ(dragon->frameOverride, -1);
}

TEST_F(KindUpdateTest, OgreShowsItsFacingAndSwingsItsClub) {
    Ref<Ogre> ogre = Place<Ogre>(0, 0);
    // The sprite starts as the idle image, and Update then swaps it for the image that matches the
    // facing. Both side facings share one image: facing 0 flips it, and the two use different x
    // offsets.
    ogre->idleImage = ogre->sprite = Sprite::New(u"idle");
    ogre->sideImage = Sprite::New(u"side");
    ogre->downImage = Sprite::New(u"down");
    ogre->upImage = Sprite::New(u"up");
    // facing, image, flip, x offset, y offset
    const std::tuple<int32_t, const char16_t*, bool, float, float> cases[] = {
        {0, u"side", true, -21.0f, -40.0f},
        {2, u"side", false, -78.0f, -40.0f},
        {1, u"down", false, -11.0f, -42.0f},
        {3, u"up", false, -11.0f, -72.0f},
        {-1, u"idle", false, -11.0f, -18.0f}};
    for (auto [facing, image, flip, xOffset, yOffset] : cases) {
        ogre->facing = facing;
        ogre->Update();
        EXPECT_EQ(ogre->sprite->imageName, image) << facing;
        EXPECT_EQ(ogre->sprite->flip, flip) << facing;
        EXPECT_EQ(ogre->spriteXOffset, xOffset) << facing;
        EXPECT_EQ(ogre->spriteYOffset, yOffset) << facing;
        EXPECT_EQ(ogre->frameOverride, facing == -1 ? 1 : 2) << facing;
    }
    ogre->clubbing = true;
    ogre->clubDirection = 1;
    int32_t updates = 0;
    // The cap keeps a swing that fails to finish from hanging the test. A complete swing takes 32
    // updates and leaves its counter at 0.
    while (ogre->clubbing && updates < 100) {
        ogre->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 32);
    EXPECT_EQ(ogre->clubCount, 0);
}

TEST_F(KindUpdateTest, ClampersFollowAndReleaseTheirPlayer) {
    DrawFloor({"######", "#....#", "#....#", "######"});
    Ref<Player> player = AddPlayer(1, 1);
    Ref<Monkey> monkey = Place<Monkey>(2, 2, 2);
    // The hold is set up by hand with the monkey diagonal to its player. It moves onto the
    // player's cell when both coordinates differ, and stays put when just one does.
    monkey->holding = true;
    monkey->grabbedPlayer = player;
    monkey->health = 3;
    monkey->releaseHealth = 2;
    monkey->releaseCoins = 7;
    monkey->Update();
    EXPECT_EQ(monkey->x, 1) << "both coordinates differed";
    EXPECT_EQ(monkey->y, 1);
    player->x = 2;
    monkey->Update();
    EXPECT_EQ(monkey->x, 1) << "only one coordinate differs";
    // A player marked to die is let go in the next update, which also hands releaseCoins over to
    // coinsToDrop. The release update clears the frame, and frame 5 appears one update later.
    player->markedToDie = true;
    monkey->Update();
    EXPECT_FALSE(monkey->holding);
    EXPECT_FALSE(monkey->grabbedPlayer.get());
    EXPECT_EQ(monkey->coinsToDrop, 7);
    EXPECT_EQ(monkey->health, 1) << "level 2 at health 3 or less";
    EXPECT_EQ(monkey->extraHealth, 2);
    EXPECT_EQ(monkey->frameOverride, -1);
    monkey->Update();
    EXPECT_EQ(monkey->frameOverride, 5);

    Ref<TarMonster> tar = Place<TarMonster>(4, 2);
    tar->holding = true;
    // The mark on the player is still set, so the tar monster releases it in its first update and
    // goes back into hiding.
    tar->grabbedPlayer = player;
    tar->Update();
    EXPECT_FALSE(tar->holding);
    EXPECT_TRUE(tar->hiding) << "back in its tar";
    EXPECT_EQ(tar->spriteYOffset, 8.0f);
    EXPECT_EQ(tar->health, 1);
    // With the mark removed and the player at (3, 2), directly beside the monster at (4, 2), the
    // same update that hid it now brings it out.
    player->markedToDie = false;
    player->x = 3;
    player->y = 2;
    tar->Update();
    EXPECT_FALSE(tar->hiding) << "a player next to it";
    EXPECT_EQ(tar->frameOverride, 1);
}

TEST_F(KindUpdateTest, MoleDirtShakesThenFadesAway) {
    DrawFloor({"###", "#.#", "###"});
    Ref<MoleDirt> mound = ossar::New<MoleDirt>()->New(1, 1);
    mound->shaking = true;
    std::vector<float> offsets;
    // The shake begins after two still updates, holds 0.7 for three and then changes sign. Six
    // updates are enough to see the first reversal.
    for (int32_t i = 0; i < 6; ++i) {
        mound->Update();
        offsets.push_back(mound->spriteXOffset);
    }
    EXPECT_EQ(offsets, (std::vector<float>{0.0f, 0.0f, 0.7f, 0.7f, 0.7f, -0.7f}));
    mound->shaking = false;
    // The mound starts to vanish once it neither shakes nor is attached to a mole. It is deleted
    // on the 95th update from here, and the limit of 200 merely stops the loop if that does not
    // happen.
    mound->attached = false;
    int32_t updates = 0;
    while (!mound->deleted && updates < 200) {
        mound->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 95);
}

}  // namespace
}  // namespace ossar
