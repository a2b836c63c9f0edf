// Screen-level state machines of the game shell: exactly one controller is current at a time.
// The library draws nothing, so most controllers only take focus.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/runtime/Object.h"

namespace ossar {

class ControllerGame;

class Controller : public RefFromThis<Controller> {
public:
    virtual ~Controller() = default;
    virtual void Render() {}
    virtual void RegainFocus() {}
    virtual void Update() {}
    virtual void Destructor() {}

    // The current controller becomes this one's parent, and this one becomes current.
    void TakeFocus();

    // The controller that was current when this one took focus; never refers downwards.
    Ref<Controller> parent;
};

// Controllers that only take focus in the library.
class ControllerPause final : public Controller {
public:
    void New() { TakeFocus(); }
};
class ControllerPostGame final : public Controller {
public:
    void New() { TakeFocus(); }
};
class ControllerChangeLog final : public Controller {
public:
    void New() { TakeFocus(); }
};
class ControllerCutscene final : public Controller {
public:
    void New() { TakeFocus(); }
};
class ControllerLevelEditor final : public Controller {
public:
    void New() { TakeFocus(); }
    int32_t value = 0;
    Ref<Controller> editorLevel;
};

// The shell's globals.
struct ShellState {
    Ref<Controller> current;
    // The game controller once built; it stays for the process.
    Ref<ControllerGame> gameController;
    // Set while a front-end screen (menu, intro, pop-up) is showing.
    bool frontEnd = false;
    bool bossIntroShown = false;
    // The score pop-up of a completed run.
    Ref<Controller> pendingPopUp;
    // Refilled by the game controller with the spell counts.
    std::vector<int32_t> spellCounts;
    int32_t gameStartMs = 0;
    bool inputHeld = false;
};

ShellState& shellState();
// No controller, no game controller, as at library start.
void ResetShellState();

// The controller takes focus as with TakeFocus, then regains it.
void GiveControllerFocus(const Ref<Controller>& controller);
// A pop-up, boss intro or post-game screen that took focus during generation is dropped and the
// game controller is current again. False when there is no game controller.
bool ReturnFocusToGameController();

}  // namespace ossar
