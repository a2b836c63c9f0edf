#pragma once

#include <string>

namespace cfg {

// The whole content of a configuration file. Raises Error "Failed to open <path>: <reason>"
// (or "Failed to read ...") with the system's reason when the path is missing, unreadable,
// a folder or not a regular file.
std::string readConfigFile(const std::string& path);

}  // namespace cfg
