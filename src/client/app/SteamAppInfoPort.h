#pragma once

#include <cstdint>

#include "shell/SteamAppInfo.h"

namespace qor {

// What the external asset locator asks of Steam, answered by the Steam port.
class SteamAppInfoPort : public SteamAppInfo {
public:
    std::uint32_t getAppID() const override;
    std::uint32_t getAppInstallDir(std::uint32_t appID, char* buffer, std::uint32_t size) const override;
};

}  // namespace qor
