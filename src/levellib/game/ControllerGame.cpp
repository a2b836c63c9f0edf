/*
 * Builds the in-game controller: it registers itself in the shell state, resets the beat, spell
 * and unlock data, and then generates a level twice with a run-state reset in between. The steps
 * share ShellState, so the registration and the tables are in place before the first level call.
 */
#include "levellib/game/ControllerGame.h"

#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameInstance.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/LevelEntryCalls.h"
#include "levellib/player/Spells.h"
#include "levellib/runtime/Text.h"

namespace ossar {

namespace {}  // namespace

void ControllerGame::New() {
    TakeFocus();
    ShellState& shell = shellState();
    shell.gameStartMs = RuntimeMilliseconds();
    // Registered before the level calls, so ReturnFocusToGameController has a target if a screen
    // takes focus during generation.
    shell.gameController = std::static_pointer_cast<ControllerGame>(shared_from_this());
    shell.frontEnd = false;
    beatClock().playerBeats.fill(-1);
    lockedSprite = Sprite::NewAtDepth(u"gui/error_locked.png", 10000.0f);
    shell.inputHeld = false;
    // While a replay plays, the unlock settings stay untouched.
    if (!gameStatics().replayPlaying) {
        for (int32_t character : kStartUnlockedCharacters) GameData::SetCharUnlocked(character, true);
    }
    ResetSpellTables();
    CallNewLevel(-2, 1);
    CallResetRunState(false, true);
    CallNewLevel(-2, 1);
    for (TextSprite& sprite : textSprites) sprite.depth = 19990;
    bouncer.New(-0.1f, 0.0f, 1.5f, 100);
    lastTextSprite.New(0, 1.0f);
    lastTextSprite.depth = 20001;
}

// Clearing first keeps a repeated call from appending a second set. The sprites are fire0 to fire4
// plus pulse_attack, six in all, matching the six counts below.
void ControllerGame::ResetSpellTables() {
    Spells::spellMap().clear();
    spellSprites.clear();
    for (int32_t i = 0; i < 5; ++i)
        spellSprites.push_back(Sprite::NewAtDepth(u"spells/fire" + fromInt(i) + u".png", 10000.0f));
    spellSprites.push_back(Sprite::NewAtDepth(u"spells/pulse_attack.png", 10000.0f));
    shellState().spellCounts = {3, 3, 4, 6, 3, 3};
    Spells::Init();
}

}  // namespace ossar
