#pragma once

#include <string>

#include "foundation/Logger.h"

namespace qor {

// Logs why a game cannot start as one error line that reaches the console and the log file
// whatever their verbosity: without it, a program whose settings hide errors would fail in
// silence. The verbosity is as before afterwards.
void logStartFailure(Logger& logger, const std::string& text);

}  // namespace qor
