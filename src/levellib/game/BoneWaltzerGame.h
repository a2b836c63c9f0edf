// The game's application object: builds the main menu on creation and runs one frame as a
// render followed by an update of the current controller.
#pragma once

#include <cstdint>

#include "levellib/game/GameInstance.h"

namespace ossar {

class BoneWaltzerGame final : public Application {
public:
    // A new application installed as the delegate of the current game.
    static Ref<BoneWaltzerGame> Create();

    void OnCreate() override;
    void OnUpdate() override;
    void OnRender() override;

    bool flag = false;
    int32_t renderRate = 0;
    int32_t updateRate = 0;

private:
    struct RateMeter {
        int32_t lastMs = 0;
        int32_t frames = 0;
    };
    // Counts a frame; once more than `afterMs` ms have passed stores the count in `rate`.
    static void measure(RateMeter& meter, int32_t afterMs, int32_t& rate);

    RateMeter renderMeter_;
    RateMeter updateMeter_;
};

// The runtime's start-up routine: the game's statics get their start values, the shell's front
// end is installed, and the application is built and installed on the current game.
void RunGameStartupRoutine();

}  // namespace ossar
