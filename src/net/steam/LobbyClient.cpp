/*
 * Runs a client's link to a lobby in two stages: first the asynchronous join, then a connection to
 * the lobby owner of the kind that method selects. Until that connection exists, the status is
 * Connecting unless the client has left, and messages are dropped. Afterwards calls pass through
 * to the connection, whose events are read after the client's own. A failed join or a missing
 * owner ends in disconnect, which leaves the lobby and queues an event for the caller to poll.
 */
#include "net/steam/LobbyClient.h"

#include "net/steam/P2PLobbyConnection.h"
#include "net/steam/RelayLobbyConnection.h"
#include "net/steam/SteamAPI.h"
#include "steam/SteamPort.h"

namespace qor::net::steam {

namespace port = qor::steam::port;

LobbyClient::LobbyClient(qor::steam::SteamAPI& steamAPI, std::uint64_t lobbyID,
                         qor::steam::ConnectionMethod method)
    : steamAPI(steamAPI), lobbyID(lobbyID), method(method) {
    // The lock member is constructed before this body runs, so a second client or server throws
    // before it joins a lobby.
    logger.trace("Creating lobby client for lobby ID {}", lobbyID);
    const port::CallHandle call = port::getSteamPort().joinLobby(lobbyID);
    lobbyEnterCallback = steamAPI.awaitCallResult<port::LobbyEnter_t>(
        call, [this](const port::LobbyEnter_t* result) { onLobbyEntered(result); });
}

LobbyClient::~LobbyClient() { logger.trace("Destroying lobby client for lobby ID {}", lobbyID); }

void LobbyClient::process() {
    if (connection) connection->process();
}

void LobbyClient::flush() {
    if (connection) connection->flush();
}

bool LobbyClient::pollEvent(Event& event) {
    if (takeOldestEvent(events, event)) return true;
    return connection && connection->pollEvent(event);
}

bool LobbyClient::isClosed() const {
    return events.empty() && getStatus() == Status::Disconnected &&
           !(connection && connection->hasPendingEvent());
}

void LobbyClient::sendMessage(std::vector<char> message, MessageMode mode) {
    if (connection)
        connection->sendMessage(std::move(message), mode);
    else
        logger.debug("Attempt to send message without active connection");
}

void LobbyClient::disconnect(Event::DisconnectType reason) {
    // Makes the rest run once: a second call neither leaves the lobby again nor queues a second
    // event.
    if (left) return;
    left = true;
    port::getSteamPort().leaveLobby(lobbyID);
    // An existing connection is left to report its own end; without one, the client queues the
    // event itself, or the caller would not learn of the disconnect.
    if (connection)
        connection->disconnect(reason);
    else
        events.push_back(Event::disconnect(reason));
}

Status LobbyClient::getStatus() const {
    // Leaving takes precedence over whatever state the connection still reports.
    if (left) return Status::Disconnected;
    return connection ? connection->getStatus() : Status::Connecting;
}

sf::Time LobbyClient::getLatency() const { return connection ? connection->getLatency() : sf::Time::Zero; }

bool LobbyClient::isMessageModeSupported(MessageMode mode) const {
    return connection && connection->isMessageModeSupported(mode);
}

std::unique_ptr<AbstractLobbyConnection> LobbyClient::createConnection(std::uint64_t ownerID) {
    switch (method) {
        case qor::steam::ConnectionMethod::P2P:
            return std::make_unique<P2PLobbyConnection>(steamAPI, ownerID);
        case qor::steam::ConnectionMethod::Relay:
            return std::make_unique<RelayLobbyConnection>(steamAPI, ownerID);
        default:
            // A client needs exactly one method: Both (3) matches neither case and ends as an
            // error in connectToOwner.
            return nullptr;
    }
}

void LobbyClient::onLobbyEntered(const port::LobbyEnter_t* result) {
    // A client that has left already connects to nobody.
    if (left) return;
    if (!result) {
        logger.error("Failed to join lobby (unknown error occurred)");
        disconnect(Event::DisconnectType::Error);
    } else if (result->chatRoomEnterResponse != port::ChatRoomEnterSuccess) {
        logger.error("Failed to join lobby (error code {})", result->chatRoomEnterResponse);
        disconnect(Event::DisconnectType::Error);
    } else {
        logger.trace("Lobby {} joined successfully", lobbyID);
        connectToOwner();
    }
}

void LobbyClient::connectToOwner() {
    const std::uint64_t owner = port::getSteamPort().getLobbyOwner(lobbyID);
    if (owner == 0) {
        logger.error("Lobby does not have an owner");
        disconnect(Event::DisconnectType::Error);
        return;
    }
    // Steam hands a lobby to another member when its owner leaves, so being the owner here means
    // that there is no server left to connect to.
    if (owner == steamAPI.getSteamID()) {
        logger.error("Lobby owner has left the lobby");
        disconnect(Event::DisconnectType::Error);
        return;
    }
    std::unique_ptr<AbstractLobbyConnection> created = createConnection(owner);
    if (!created) {
        logger.error("Failed to instantiate connection object (unknown connection method '{}')",
                     static_cast<int>(method));
        disconnect(Event::DisconnectType::Error);
        return;
    }
    logger.debug("Connecting to lobby owner ({}) via {}...", owner, created->getConnectionTypeName());
    // connection is still null during this call; getStatus goes from Connecting to the new
    // connection's status only after the move below.
    created->initiateConnection();
    connection = std::move(created);
}

}  // namespace qor::net::steam
