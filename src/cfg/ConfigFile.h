#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace cfg {

// The whole content of a configuration file. Raises Error "Failed to open <path>: <reason>"
// (or "Failed to read ...") with the system's reason when the path is missing, unreadable,
// a folder or not a regular file, and "Failed to read <path>: larger than <maxSize> bytes".
std::string readConfigFile(const std::string& path,
                           std::size_t maxSize = std::numeric_limits<std::size_t>::max());

}  // namespace cfg
