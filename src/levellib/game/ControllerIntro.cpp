/*
 * Shows the splash over the controller that was current and gives focus back on the first Update.
 * It also decides which title and music set applies, a test the main menu shares.
 */
#include "levellib/game/ControllerIntro.h"

#include "levellib/game/GameData.h"

namespace ossar {

bool ExpansionTitleShown() {
    return GameData::GetShownVudivireIntro() ||
           (!GameData::GetDLCPlayed() && GameData::GetZone2Unlocked(0)) || GameData::GetCharUnlocked(1);
}

void ControllerIntro::New() {
    TakeFocus();
    shellState().frontEnd = true;
    splashSprite = Sprite::NewAtDepth(u"mainmenu/splash_screen.png", 10002.0f);
    imageSprite = Sprite::NewAtDepth(String(), 10000.0f);
    if (ExpansionTitleShown()) {
        silentMusicName = u"intro_dlc_silent";
        musicName = u"intro_dlc";
    }
}

void ControllerIntro::Update() {
    ShellState& shell = shellState();
    Ref<Controller> self = shared_from_this();  // keeps this alive while focus moves on
    shell.current = parent;
    // Runs before RegainFocus because it clears frontEnd. The main menu's RegainFocus sets the
    // flag again; in the reverse order it would end up false with the menu showing.
    Destructor();
    if (shell.current) shell.current->RegainFocus();
}

void ControllerIntro::Destructor() { shellState().frontEnd = false; }

}  // namespace ossar
