/*
 * Carries the shell from the title screen into the game. New loads the settings, chooses title and
 * music and opens the intro on top; the intro's first Update returns focus here. Render then
 * counts down, and once the count is zero Update prepares the item data and builds the game
 * controller.
 */
#include "levellib/game/ControllerMainMenu.h"

#include "levellib/game/ControllerGame.h"
#include "levellib/game/ControllerIntro.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameInstance.h"
#include "levellib/items/Item.h"

namespace ossar {

namespace {
String& currentModName() {
    static String name;
    return name;
}
}  // namespace

void ControllerMainMenu::New() {
    TakeFocus();
    shellState().frontEnd = true;
    // Must come before the reads below, which take their values from the document installed here.
    playerDataLoaded = LoadPlayerDataXML(true);
    const String mod = GameData::GetDefaultMod();
    if (!mod.empty()) currentModName() = mod;
    if (ExpansionTitleShown()) {
        musicName = u"zone5_3";
        titleImageName = u"mainmenu/sonorex_titlescreen.png";
    }
    // Display settings change nothing here.
    (void)GameData::GetEnableVsync();
    (void)GameData::GetFullscreen();
    if (GameData::GetResolutionW() > 0) (void)GameData::GetResolutionW();
    titleSprite = Sprite::NewAtDepth(titleImageName, 9998.0f);
    continueSprite = Sprite::NewAtDepth(u"mainmenu/continue.png", 9999.0f);
    seizureWarningSprite = Sprite::New(u"mainmenu/seizure_warning.png");
    seizureWarningShown = GameData::GetShownSeizureWarning();
    // Opened last, while the menu is current, so the menu becomes the intro's parent and gets
    // focus back.
    auto intro = ossar::New<ControllerIntro>(u"intro_silent", u"intro");
    intro->New();
}

// The count starts at 2, so two Render calls are needed before Update goes on; Update alone
// doesn't advance it.
void ControllerMainMenu::Render() {
    if (countdown > 0) --countdown;
}

void ControllerMainMenu::RegainFocus() {
    shellState().frontEnd = true;
    secondFlag = false;
}

void ControllerMainMenu::Update() {
    if (countdown > 0) return;
    // Keeps the item data from being initialised again if Update runs more than once.
    if (!gameInitialised) {
        gameInitialised = true;
        InitGame();
    }
    auto game = ossar::New<ControllerGame>();
    game->New();
    gameStarted = true;
}

// The font image is a front-end asset: nothing is loaded.
void ControllerMainMenu::InitGame() {
    Item::InitItemData();
    startTime = RuntimeMilliseconds();
}

}  // namespace ossar
