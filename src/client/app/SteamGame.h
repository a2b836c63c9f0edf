#pragma once

#include <memory>

#include "client/app/NetworkGame.h"
#include "net/steam/SteamAPI.h"
#include "net/steam/SteamManager.h"

namespace qor {

// The network game with the Steam manager, which owns the client's Steam interface (or
// none), and the two Steam bridges. The client's game is always one of these.
class SteamGame : public NetworkGame {
public:
    SteamGame(res::SourceAggregator& resources, std::unique_ptr<steam::SteamAPI> steamAPI);
    // The clean-up destroys the lobby transports while the Steam manager they call lives.
    ~SteamGame() override;

    SteamManager& getSteamManager() { return steamManager; }
    const SteamManager& getSteamManager() const { return steamManager; }

private:
    SteamManager steamManager;
};

}  // namespace qor
