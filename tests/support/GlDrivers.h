// The OpenGL driver modules of a test process. A driver keeps some allocations in its own globals,
// made once per load; the GL library unloads the driver when the process's last context goes, and
// the leak check would then report those allocations as lost.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The driver modules (under a "dri" folder) loaded in this process.
std::vector<std::string> LoadedGlDrivers();

// Loads the driver with a context and keeps every driver module loaded until the process ends.
// Does nothing without a display.
void HoldGlDriversLoaded();

}  // namespace testsupport
