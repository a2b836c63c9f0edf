#pragma once

#include <cstdint>
#include <string>

#include "foundation/Logger.h"
#include "net/steam/Callback.h"

namespace qor::steam {

class SteamAPI;

// Keeps the latest join request made through the overlay until the scripts fetch it.
class JoinRequestHandler {
public:
    struct Request {
        enum Type : std::int32_t { None = 0, Lobby = 1, RichPresence = 2 };
        Type type = None;
        std::uint64_t lobbyID = 0;
        std::string connectString;
    };

    explicit JoinRequestHandler(SteamAPI& steamAPI);

    // Hands the request over once; false (out unchanged) when none waits.
    bool pollSteamJoinRequest(Request& out);

private:
    Callback lobbyJoinCallback;
    Callback richPresenceJoinCallback;
    Request latestRequest;
    Logger logger{"JoinRequestHandler"};
};

}  // namespace qor::steam
