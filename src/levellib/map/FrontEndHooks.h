// What the level entry asks of the game's front end: the host's clock and the controllers that
// take focus (cutscene, boss introduction, score pop-up, post-game, level editor). The game shell
// installs its own at start-up; the defaults read a steady clock and open nothing.
#pragma once

#include <cstdint>

namespace ossar {

struct FrontEndHooks {
    // The host's milliseconds, wrapping in 32 bits.
    int32_t (*milliseconds)();
    void (*openCutscene)();
    void (*openBossIntro)(int32_t bossNumber);
    // The pop-up "|35|Submit score for this run?|", kept as the run's pending pop-up.
    void (*openScorePopUp)();
    void (*openPostGame)();
    void (*openLevelEditor)();
    // Gives the editor's dungeon object the focus (the lobby restart of a custom dungeon).
    void (*focusEditorDungeon)();
    // The game controller's two pending values become -1 (a completed all-zones run).
    void (*clearPendingGameValues)();
};

FrontEndHooks& frontEndHooks();
void ResetFrontEndHooks();

}  // namespace ossar
