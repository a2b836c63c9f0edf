#include "levellib/game/Controller.h"

#include "levellib/game/ControllerGame.h"

namespace ossar {

void Controller::TakeFocus() {
    ShellState& shell = shellState();
    parent = shell.current;
    shell.current = shared_from_this();
}

ShellState& shellState() {
    static ShellState state;
    return state;
}

void ResetShellState() { shellState() = ShellState(); }

void GiveControllerFocus(const Ref<Controller>& controller) {
    controller->TakeFocus();
    controller->RegainFocus();
}

// The game controller's parent is left as it is: taking focus again would make the screen it
// replaces its parent while that screen still refers to the game controller.
bool ReturnFocusToGameController() {
    ShellState& shell = shellState();
    if (!shell.gameController) return false;
    shell.current = shell.gameController;
    return true;
}

}  // namespace ossar
