/*
 * Starts the application and passes frames on to the current controller. RunGameStartupRoutine
 * prepares the globals and front end before Create installs the application on the current
 * GameInstance, if there is one. OnCreate builds the main menu, and OnRender and OnUpdate share a
 * metering helper that turns frame counts into rates.
 */
#include "levellib/game/BoneWaltzerGame.h"

#include "levellib/game/ControllerMainMenu.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/ShellFrontEnd.h"

namespace ossar {

Ref<BoneWaltzerGame> BoneWaltzerGame::Create() {
    Ref<BoneWaltzerGame> game = ossar::New<BoneWaltzerGame>();
    if (GameInstance* instance = GameInstance::current()) instance->setDelegate(game);
    return game;
}

// The directories the game asks for ("downloaded_dungeons", "mods", "downloaded_mods") are
// never created: the library touches no file.
void BoneWaltzerGame::OnCreate() {
    UpdateScreenSize(false);
    gameStatics().updateRate = 60;
    auto menu = ossar::New<ControllerMainMenu>();
    menu->New();
    GameData::SetTutorialComplete();
    GameData::SetEnableBossIntros(false);
}

void BoneWaltzerGame::OnRender() {
    UpdateScreenSize(false);
    GameStatics& statics = gameStatics();
    bool skip = false;
    // A positive freezeFrameA counts down but still renders; rendering is skipped only while it is
    // negative and freezeFrameB is above zero.
    if (statics.freezeFrameA > 0) {
        --statics.freezeFrameA;
    } else if (statics.freezeFrameA < 0 && statics.freezeFrameB > 0) {
        --statics.freezeFrameB;
        skip = true;
    }
    if (!skip) {
        if (const Ref<Controller> current = shellState().current) current->Render();
    }
    // Advances on skipped frames too; the beat clock's position cache depends on this counter
    // changing.
    ++statics.frameCounter;
    measure(renderMeter_, 999, renderRate);
}

void BoneWaltzerGame::OnUpdate() {
    measure(updateMeter_, 999, updateRate);
    if (const Ref<Controller> current = shellState().current) current->Update();
}

void BoneWaltzerGame::measure(RateMeter& meter, int32_t afterMs, int32_t& rate) {
    ++meter.frames;
    const int32_t now = RuntimeMilliseconds();
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps.
    if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(meter.lastMs)) > afterMs) {
        rate = meter.frames;
        meter.frames = 0;
        meter.lastMs = now;
    }
}

void RunGameStartupRoutine() {
    GameInitGlobals();
    InstallShellFrontEnd();
    BoneWaltzerGame::Create();
}

}  // namespace ossar
