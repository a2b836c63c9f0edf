/*
 * Answers the two Steam app queries by forwarding them to the Steam port.
 */
#include "client/app/SteamAppInfoPort.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "steam/SteamPort.h"

namespace qor {

std::uint32_t SteamAppInfoPort::getAppID() const { return steam::port::getSteamPort().getAppID(); }

std::uint32_t SteamAppInfoPort::getAppInstallDir(std::uint32_t appID, char* buffer,
                                                 std::uint32_t size) const {
    const std::string folder = steam::port::getSteamPort().getAppInstallDir(appID);
    if (folder.empty() || size == 0) return 0;
    // One byte is kept for the terminator, so a 10-character path with size 8 is cut to 7, and 7
    // is returned. A size of 0 is refused first because size - 1 would wrap.
    const std::size_t count = std::min<std::size_t>(folder.size(), size - 1);
    std::memcpy(buffer, folder.data(), count);
    buffer[count] = '\0';
    return static_cast<std::uint32_t>(count);
}

}  // namespace qor
