#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/CallbackManager.h"
#include "foundation/TickSource.h"
#include "foundation/Timer.h"
#include "net/steam/LobbyQuery.h"
#include "net/steam/SteamAPI.h"

namespace qor {

// The Steam side of a game: owns the SteamAPI (when Steam runs), pumps it every tick and
// runs lobby queries for the scripts under small query IDs that are reused.
class SteamManager {
public:
    static inline const sf::Time QueryTimeout = sf::seconds(30);

    struct LobbyQueryData {
        explicit LobbyQueryData(steam::SteamAPI& steamAPI, TimeSource& clock)
            : query(steamAPI), timeout(QueryTimeout, clock) {}
        steam::LobbyQuery query;
        bool done = false;
        std::vector<steam::LobbyQuery::Result> results;
        Countdown timeout;
    };

    SteamManager(TickSource& game, std::unique_ptr<steam::SteamAPI> steamAPI);
    SteamManager(const SteamManager&) = delete;
    SteamManager& operator=(const SteamManager&) = delete;
    ~SteamManager();

    bool isSteamAPIAvailable() const { return steamAPI != nullptr; }
    // Throws Error "The Steam API is not available" without one.
    steam::SteamAPI& getSteamAPI() const;
    // The query ID, or -1 without Steam.
    std::int32_t startLobbyQuery(steam::LobbyQuery::Parameters parameters);
    bool pollLobbyQueryResults(std::int32_t queryID, std::vector<steam::LobbyQuery::Result>& out);
    void trimLobbyQueryList();

private:
    void tick();

    TickSource& game;
    CallbackManager<>::ScopedHandle tickHandle;
    std::unique_ptr<steam::SteamAPI> steamAPI;
    std::vector<std::unique_ptr<LobbyQueryData>> lobbyQueries;
};

}  // namespace qor
