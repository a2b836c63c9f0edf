#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The running program's full file name as the kernel reports it (at most maxLength
// characters); "" when it cannot be read.
std::string executableFileName(std::size_t maxLength = 1023);

}  // namespace platform
