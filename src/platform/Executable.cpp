/*
 * Resolves the /proc/self/exe link; the one spare buffer byte reveals a name longer than
 * maxLength, which gives "" instead of a cut name.
 */
#include "platform/Executable.h"

#include <unistd.h>

#include <vector>

namespace platform {

std::string executableFileName(std::size_t maxLength) {
    std::vector<char> buffer(maxLength + 1);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) > maxLength) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace platform
