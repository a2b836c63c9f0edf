/*
 * Declares a one-shot search: set the parameters, call submit, and receive one vector of results
 * through the function given to it. The private members track which answers are still awaited and
 * the results gathered so far. The object owns its Steam callbacks, so destroying it early ends
 * the search without a report.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "net/steam/Callback.h"
#include "steam/SteamCallbacks.h"

namespace qor::steam {

class SteamAPI;

// Finds lobbies of this game: one filtered lobby list plus the lobbies that immediate
// friends play in, merged without duplicates or empty lobbies, handed over once all is in.
class LobbyQuery {
public:
    struct Parameters {
        std::int32_t resultLimit = 50;
        std::int32_t distanceLimit = 1;
    };

    struct Result {
        std::uint64_t lobbyID = 0;
        std::int32_t players = 0;
        std::int32_t maxPlayers = 0;
        std::map<std::string, std::string> metaData;
        // Set only when the lobby's data was requested because of a friend, even if the list
        // contains the lobby too.
        bool isFriend = false;
    };

    using ResultFunction = std::function<void(std::vector<Result>)>;

    explicit LobbyQuery(SteamAPI& steamAPI) : steamAPI(steamAPI) {}
    // The registered callbacks capture this, so a copy would not receive the answers.
    LobbyQuery(const LobbyQuery&) = delete;
    LobbyQuery& operator=(const LobbyQuery&) = delete;

    // submit reads the parameters as it starts, so a change after that has no effect on the
    // search.
    void setParameters(Parameters newParameters) { parameters = newParameters; }
    Parameters getParameters() const { return parameters; }
    // Only the first call has an effect.
    void submit(ResultFunction function);

    static std::map<std::string, std::string> getLobbyMetaData(std::uint64_t lobbyID);
    Result getResultForLobbyID(std::uint64_t lobbyID) const;
    Result getResultByIndex(std::uint32_t index) const;

private:
    void requestFriendLobbies();
    void requestFriendLobby(std::uint64_t lobbyID);
    void addResultIfValid(Result result, bool override);
    void runCallbackIfDone();
    void onLobbyList(const port::LobbyMatchList_t* list);
    void onLobbyData(const port::LobbyDataUpdate_t& update);

    SteamAPI& steamAPI;
    bool submitted = false;
    ResultFunction resultCallback;
    Parameters parameters;
    Callback lobbyListCallback;
    Callback lobbyDataCallback;
    std::vector<Result> results;
    bool lobbyListReceived = false;
    // Friend lobbies asked for and not yet answered; the report waits until this is empty.
    std::set<std::uint64_t> pendingFriendLobbies;
    // IDs already added to results, so that results is searched only for a lobby that has to be
    // replaced.
    std::set<std::uint64_t> knownLobbies;
    mutable Logger logger{"LobbyQuery"};
};

}  // namespace qor::steam
