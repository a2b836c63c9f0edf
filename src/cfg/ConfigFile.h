#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace cfg {

// The largest settings file the program reads ("config.json", the user's settings).
constexpr std::size_t MaxConfigFileSize = 16 * 1024 * 1024;

// The whole content of a configuration file. Raises Error "Failed to open <path>: <reason>"
// (or "Failed to read ...") with the system's reason when the path is missing, unreadable,
// a folder or not a regular file, and "Failed to read <path>: larger than <maxSize> bytes
// (<size> bytes)" without reading anything when the file is larger than maxSize.
std::string readConfigFile(const std::string& path,
                           std::size_t maxSize = std::numeric_limits<std::size_t>::max());

}  // namespace cfg
