// The game shell's answers to what the level entry asks of the front end: the runtime clock and
// the screens that take focus over the game controller.
#pragma once

namespace ossar {

// Installs the shell's clock and screens into the level entry's front-end hooks.
void InstallShellFrontEnd();

}  // namespace ossar
