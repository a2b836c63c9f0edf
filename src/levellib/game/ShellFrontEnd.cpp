/*
 * Fills the level entry's hook table with plain functions that open screens, read the clock or
 * clear values on the game controller. The functions look up shellState when called, so they use
 * the controller present at that moment.
 */
#include "levellib/game/ShellFrontEnd.h"

#include "levellib/game/ControllerBossIntro.h"
#include "levellib/game/ControllerGame.h"
#include "levellib/game/ControllerPopUp.h"
#include "levellib/game/GameInstance.h"
#include "levellib/map/FrontEndHooks.h"

namespace ossar {

namespace {
Ref<Controller> gameController() { return shellState().gameController; }

template <class Screen>
void openScreen() {
    New<Screen>()->New();
}

void openBossIntro(int32_t bossNumber) { New<ControllerBossIntro>()->Open(gameController(), bossNumber); }

void openScorePopUp() { shellState().pendingPopUp = OpenScoreSubmitPopUp(gameController()); }

void focusEditorDungeon() {}

void clearPendingGameValues() {
    // Does nothing when there is no game controller.
    if (const Ref<ControllerGame>& game = shellState().gameController) {
        game->pendingValueA = -1;
        game->pendingValueB = -1;
    }
}
}  // namespace

void InstallShellFrontEnd() {
    frontEndHooks() =
        FrontEndHooks{RuntimeMilliseconds, openScreen<ControllerCutscene>, openBossIntro,
                      openScorePopUp,      openScreen<ControllerPostGame>, openScreen<ControllerLevelEditor>,
                      focusEditorDungeon,  clearPendingGameValues};
}

}  // namespace ossar
