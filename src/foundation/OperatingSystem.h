#pragma once

#include <string>

#include "platform/ProcessRunner.h"

namespace os {

// Opens a file, folder or address with the program the desktop associates with it;
// true when the opener reports success.
bool openWithSystemHandler(const std::string& target);
bool openWithSystemHandler(const std::string& target, platform::ProcessRunner& runner);

}  // namespace os
