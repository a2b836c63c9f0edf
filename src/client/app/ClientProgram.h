#pragma once

#include <string>
#include <vector>

namespace qor {

// Runs the windowed client until its last window closes; the result is the exit code.
int runClient(const std::vector<std::string>& arguments);

}  // namespace qor
