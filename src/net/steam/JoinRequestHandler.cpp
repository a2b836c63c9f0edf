/*
 * Turns two Steam callbacks into one polled slot. Either callback overwrites latestRequest, so of
 * several requests between two polls only the last survives, and pollSteamJoinRequest empties the
 * slot as it hands the request over. The callbacks capture this, so the handler must stay at its
 * address while they are registered.
 */
#include "net/steam/JoinRequestHandler.h"

#include "foundation/StringUtils.h"
#include "net/steam/LogText.h"
#include "net/steam/SteamAPI.h"
#include "steam/SteamCallbacks.h"

namespace qor::steam {

JoinRequestHandler::JoinRequestHandler(SteamAPI& steamAPI) {
    logger.debug("Initializing Steam join request callbacks");
    lobbyJoinCallback = steamAPI.addCallback<port::GameLobbyJoinRequested_t>(
        [this](const port::GameLobbyJoinRequested_t* request) {
            latestRequest = Request{Request::Lobby, request->lobbyID, {}};
            logger.debug("Received join request for lobby {}", request->lobbyID);
        });
    richPresenceJoinCallback = steamAPI.addCallback<port::GameRichPresenceJoinRequested_t>(
        [this](const port::GameRichPresenceJoinRequested_t* request) {
            // Up to the NUL, within the record: the sender may leave it out.
            std::string connect =
                StringUtils::fromMaxSizeBuffer(request->connect.data(), request->connect.size());
            // Logged before the move below takes the text out of connect.
            logger.debug("Received join request with connect string '{}'", escapeForLog(connect));
            latestRequest = Request{Request::RichPresence, 0, std::move(connect)};
        });
}

bool JoinRequestHandler::pollSteamJoinRequest(Request& out) {
    if (latestRequest.type == Request::None) return false;
    out = std::move(latestRequest);
    // Moving only copies the enum, so without this reset type would still be Lobby or RichPresence
    // and the next poll would report a request again.
    latestRequest = Request{};
    return true;
}

}  // namespace qor::steam
