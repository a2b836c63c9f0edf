#pragma once

#include "lua/AbstractBridge.h"
#include "lua/BridgeLoader.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"
#include "net/steam/SteamManager.h"

namespace lua {

// bridge.steam: the local Steam user and the user's friends.
class SteamBridge : public AbstractBridge {
public:
    explicit SteamBridge(qor::SteamManager& steamManager) : steamManager(steamManager) {}

    void onLoad(BridgeLoader& loader) override;

    // A Steam user or lobby ID as scripts see it: unsigned decimal text.
    static std::string toIDText(std::uint64_t steamID);

private:
    bool isAvailable() const { return steamManager.isSteamAPIAvailable(); }
    std::string getUserName() const;
    Ref listFriends(ThisState state) const;

    qor::SteamManager& steamManager;
};

}  // namespace lua
