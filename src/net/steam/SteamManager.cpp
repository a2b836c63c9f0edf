/*
 * Ties lobby queries to the game tick: startLobbyQuery files a query in a slot whose index is its
 * ID, the Steam callbacks run by tick() fill in the results, and pollLobbyQueryResults hands them
 * over once and frees the slot. Slots not collected before their timeout are dropped by tick().
 * Without a SteamAPI no query starts.
 */
#include "net/steam/SteamManager.h"

#include "foundation/Error.h"
#include "steam/SteamPort.h"

namespace qor {

SteamManager::SteamManager(TickSource& game, std::unique_ptr<steam::SteamAPI> steamAPI)
    : game(game), steamAPI(std::move(steamAPI)) {
    tickHandle = game.addTickCallback([this] { tick(); }, 0);
}

SteamManager::~SteamManager() {
    // The queries were built on *steamAPI, so they must go before it does.
    lobbyQueries.clear();
    steamAPI.reset();
}

steam::SteamAPI& SteamManager::getSteamAPI() const {
    if (!steamAPI) throw Error("The Steam API is not available");
    return *steamAPI;
}

void SteamManager::tick() {
    if (steamAPI) steamAPI->runCallbacks();
    // The timeout counts from the start of the query, so finished results that nobody collects are
    // dropped too.
    for (std::unique_ptr<LobbyQueryData>& slot : lobbyQueries)
        if (slot && slot->timeout.expired()) slot.reset();
    trimLobbyQueryList();
}

std::int32_t SteamManager::startLobbyQuery(steam::LobbyQuery::Parameters parameters) {
    if (!steamAPI) return -1;
    auto data = std::make_unique<LobbyQueryData>(*steamAPI, steam::port::getSteamPort().getClock());
    std::size_t index = 0;
    while (index < lobbyQueries.size() && lobbyQueries[index]) ++index;
    if (index == lobbyQueries.size()) lobbyQueries.emplace_back();
    // Stored before submit, so the callback finds its slot however early it runs. It looks the
    // slot up by index and dereferences it unchecked, so the slot must still hold this query then.
    lobbyQueries[index] = std::move(data);
    LobbyQueryData& query = *lobbyQueries[index];
    query.query.setParameters(parameters);
    query.query.submit([this, index](std::vector<steam::LobbyQuery::Result> results) {
        LobbyQueryData& finished = *lobbyQueries[index];
        finished.done = true;
        finished.results = std::move(results);
    });
    return static_cast<std::int32_t>(index);
}

bool SteamManager::pollLobbyQueryResults(std::int32_t queryID, std::vector<steam::LobbyQuery::Result>& out) {
    // An unknown, freed or unfinished query answers false and leaves `out` untouched.
    if (queryID < 0 || static_cast<std::size_t>(queryID) >= lobbyQueries.size()) return false;
    std::unique_ptr<LobbyQueryData>& slot = lobbyQueries[static_cast<std::size_t>(queryID)];
    if (!slot || !slot->done) return false;
    out = std::move(slot->results);
    slot.reset();
    trimLobbyQueryList();
    return true;
}

// Only empty slots at the end go, because removing one in the middle would shift the IDs after it.
// With slots 0 and 2 in use out of five, the list shrinks to three and ID 1 is the next given out.
void SteamManager::trimLobbyQueryList() {
    while (!lobbyQueries.empty() && !lobbyQueries.back()) lobbyQueries.pop_back();
}

}  // namespace qor
