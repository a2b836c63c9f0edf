#pragma once

#include <cstdint>

namespace qor {

// What the external asset locator asks of Steam: the running application's AppID and
// the folder Steam installed an application in. The Steam layer implements it.
class SteamAppInfo {
public:
    virtual ~SteamAppInfo() = default;
    virtual std::uint32_t getAppID() const = 0;
    // Writes the install folder of the application into buffer (size bytes at most) and
    // answers the byte count written; 0 when Steam knows no such folder.
    virtual std::uint32_t getAppInstallDir(std::uint32_t appID, char* buffer, std::uint32_t size) const = 0;
};

}  // namespace qor
