#pragma once

namespace platform {

// SIGINT and SIGTERM ask the process to end: the first one only sets a flag that the main loop
// tests, and restores the default action so that a second signal ends the process at once.
void installExitSignalHandlers();
bool isExitSignalled();
// Forgets a received signal (tests run several programs in one process).
void clearExitSignal();

}  // namespace platform
