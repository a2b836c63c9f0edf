// Front-end objects: text sprites, the camera's view tests, free spots, pop-ups and boss intros.
#include <gtest/gtest.h>

#include "levellib/game/Camera.h"
#include "levellib/game/ControllerBossIntro.h"
#include "levellib/game/ControllerGame.h"
#include "levellib/game/ControllerPopUp.h"
#include "levellib/game/GameData.h"
#include "levellib/game/NearbySpots.h"
#include "levellib/map/Level.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

class FrontEndTest : public test::LevelTest {};

TEST_F(FrontEndTest, TextSpriteFoldsItsScaleIntoTheFontMultiple) {
    struct Case {
        float scale;
        int32_t multiple;
        float scaleAfter;
    };
    // A scale divisible by 3 gives multiple 3, otherwise one divisible by 2 gives 2, and the scale
    // is divided by it. So 6 becomes 3 x 2.0, not 2 x 3.0, 0 counts as divisible by 3, and 1.25
    // stays whole with multiple 1.
    for (const Case& c : {Case{2.0f, 2, 1.0f}, Case{6.0f, 3, 2.0f}, Case{1.0f, 1, 1.0f}, Case{0.0f, 3, 0.0f},
                          Case{4.0f, 2, 2.0f}, Case{1.25f, 1, 1.25f}}) {
        TextSprite sprite;
        sprite.New(2, c.scale, TextSprite::kWhite, 10000, true, TextSprite::kBlack, 1, 1);
        EXPECT_EQ(sprite.fontMultiple, c.multiple) << c.scale;
        EXPECT_EQ(sprite.scale, c.scaleAfter) << c.scale;
    }
    // The short form of New does no folding: 6.0 stays in the scale and the multiple is 1.
    TextSprite shortForm;
    shortForm.New(2, 6.0f, TextSprite::kWhite, 5);
    EXPECT_EQ(shortForm.fontMultiple, 1);
    EXPECT_EQ(shortForm.scale, 6.0f);
    EXPECT_EQ(shortForm.depth, 5);
}

// The tested value is the camera position minus the tile position, at 24 units per tile. Both ends
// are open: minus half the view, and half the view plus 12. For a width of 480 that is -240 to
// 252.
TEST_F(FrontEndTest, TileOnScreenAroundTheCamera) {
    levelState().cameraX = 240;
    levelState().cameraY = 0;
    gameDataStatics().viewWidth = 480;
    gameDataStatics().viewHeight = 270;
    EXPECT_TRUE(IsTileOnScreen(0, 0));    // 240 lies in (-240, 252)
    EXPECT_FALSE(IsTileOnScreen(-1, 0));  // 264 does not
    EXPECT_TRUE(IsTileOnScreen(0, -6));   // 144 lies in (-135, 147)
    EXPECT_FALSE(IsTileOnScreen(0, -7));  // 168 does not
    EXPECT_FALSE(IsTileOnScreen(20, 0));  // -240 is not above -240
    EXPECT_TRUE(IsTileOnScreen(19, 0));
    // Tile 20 sat exactly on the open lower end, at 240 - 480 = -240. Half a unit of view offset
    // is enough to bring it inside.
    levelState().viewOffsetX = 0.5f;
    EXPECT_TRUE(IsTileOnScreen(20, 0));
}

// Here the limits belong to the view: -239 to 251 across and -134 to 146 down, both ends included.
// In the last case tile 1 takes 24 off -216, and -240 is just outside.
TEST_F(FrontEndTest, StandardViewBoundsAreInclusive) {
    EXPECT_TRUE(Camera::IsTileInStandardView(0, 0, -239, -134));
    EXPECT_TRUE(Camera::IsTileInStandardView(0, 0, 251, 146));
    EXPECT_FALSE(Camera::IsTileInStandardView(0, 0, 252, 0));
    EXPECT_FALSE(Camera::IsTileInStandardView(1, 0, -216, 0));
}

TEST_F(FrontEndTest, NearbyFreeSpotTakesTheFirstFreeOffset) {
    test::DrawFloor({"...", "...", "...", "...", "..."}, -1, -2);
    // The start cell itself is the first offset tried, so a free start cell is returned as it is.
    auto spot = FindNearbyFreeSpot(0, 0, false);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->x, 0);
    EXPECT_EQ(spot->y, 0);
    // Replacing the map removes the floor drawn above. The single tile two cells below the start
    // is then the only candidate, and with an empty map the search returns null, which callers
    // must check for.
    levelState().tileMap = TileMap();
    test::PutTile(0, 2, 0);
    spot = FindNearbyFreeSpot(0, 0, false);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->x, 0);
    EXPECT_EQ(spot->y, 2);
    levelState().tileMap = TileMap();
    EXPECT_EQ(FindNearbyFreeSpot(0, 0, false), nullptr);
}

TEST_F(FrontEndTest, NearbyFreeSpotSkipsALivingPlayer) {
    // The @ puts a player on (0, 0), the cell that would otherwise win, so the search goes on to
    // the only other tile.
    test::Floor floor = test::DrawFloor({"@."});
    auto spot = FindNearbyFreeSpot(0, 0, false);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->x, 1);
    EXPECT_EQ(spot->y, 0);
}

TEST_F(FrontEndTest, PopUpTakesFocusAndScalesOnlyLabelsWithASprite) {
    auto game = New<ControllerGame>();
    shellState().current = game;
    shellState().frontEnd = true;
    auto popUp = New<ControllerPopUp>();
    EXPECT_EQ(popUp->textSprites[0].fontMultiple, 2);
    // Only this label is given a sprite before Open, which sets its scale to 1.25. Open has to
    // pass over labels whose textSprite is null.
    popUp->labels[1].textSprite = New<TextSprite>();
    popUp->Open(game, u"|35|Submit score for this run?|", u"", u"", u"|1004|NO|", u"|1003|YES|", true, 0,
                u"");
    EXPECT_EQ(shellState().current, popUp);
    EXPECT_EQ(popUp->parent, game);
    // Open saves the front-end flag it finds and then clears the shared one, so the flag had to be
    // true beforehand for the two values to differ.
    EXPECT_TRUE(popUp->savedFrontEnd);
    EXPECT_FALSE(shellState().frontEnd);
    EXPECT_TRUE(popUp->secondButton);
    EXPECT_EQ(popUp->labels[1].textSprite->scale, 1.25f);
    EXPECT_EQ(popUp->overlay->depth, 20000.0f);
    EXPECT_EQ(popUp->textSprites[1].depth, 10001);
}

TEST_F(FrontEndTest, ScoreSubmitPopUpOpensOverTheGame) {
    auto game = New<ControllerGame>();
    shellState().gameController = game;
    shellState().current = game;
    const Ref<ControllerPopUp> popUp = OpenScoreSubmitPopUp(game);
    EXPECT_EQ(shellState().current, popUp);
    EXPECT_EQ(popUp->title, u"|35|Submit score for this run?|");
    // Focus goes back to the controller stored in gameController, not to the pop-up's parent.
    // After ResetShellState none is stored and the call reports false.
    EXPECT_TRUE(ReturnFocusToGameController());
    EXPECT_EQ(shellState().current, game);
    ResetShellState();
    EXPECT_FALSE(ReturnFocusToGameController());
}

TEST_F(FrontEndTest, BossIntroScreens) {
    EXPECT_EQ(String(BossIntroScreenFor(1).name), u"|1301|KING CONGA|");
    EXPECT_EQ(String(BossIntroScreenFor(9).announcer), u"announceFortissimole");
    EXPECT_EQ(String(BossIntroScreenFor(7).image), u"gui/bosscreen_bonewaltzer2.png");
    // Numbers without a screen of their own, zero and negatives included, fall back to the bone
    // waltzer screen. Number 7 is a separate entry with its own image.
    for (int32_t other : {6, 0, 12, -1}) {
        EXPECT_EQ(String(BossIntroScreenFor(other).image), u"gui/bosscreen_bonewaltzer.png") << other;
        EXPECT_EQ(String(BossIntroScreenFor(other).announcer), u"announceBoneWaltzer") << other;
    }
    auto game = New<ControllerGame>();
    shellState().current = game;
    auto intro = New<ControllerBossIntro>();
    // Opening takes the focus, marks the intro as shown and fills name and image from the screen
    // entry for the boss number, here 3.
    intro->Open(game, 3);
    EXPECT_EQ(shellState().current, intro);
    EXPECT_TRUE(shellState().bossIntroShown);
    EXPECT_EQ(intro->nameText, u"|1303|DEEP BLUES|");
    EXPECT_EQ(intro->bossSprite->imageName, u"gui/bosscreen_deepblues.png");
    EXPECT_EQ(intro->textSprite->fontMultiple, 1);
}

}  // namespace
}  // namespace ossar
