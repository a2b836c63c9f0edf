/*
 * Runs the server side of a lobby: creates it, admits lobby members as clients, and gathers their
 * connections' events into one queue. Connection requests arrive as Steam callbacks and pass
 * isLobbyMember before addClient assigns a client ID. process drives the connections, stamps their
 * events with that ID and removes closed clients; pollEvent hands the events out. clients maps
 * client IDs to connections and clientIDs maps Steam IDs to client IDs, so both have to change
 * together. lobbyID stays 0 until creation succeeds, and until then nobody is admitted.
 */
#include "net/steam/LobbyServer.h"

#include <algorithm>

#include "net/steam/P2PLobbyConnection.h"
#include "net/steam/SteamAPI.h"
#include "net/udp/NetworkConstants.h"
#include "steam/SteamPort.h"

namespace qor::net::steam {

namespace port = qor::steam::port;

namespace {

constexpr std::int32_t PersonaChangeName = 0x1;
constexpr std::int32_t PersonaChangeNameFirstSet = 0x400;

}  // namespace

LobbyServer::LobbyServer(qor::steam::SteamAPI& steamAPI, Visibility visibility, int maxMembers,
                         qor::steam::ConnectionMethod methods)
    : steamAPI(steamAPI), visibility(visibility) {
    port::SteamPort& steam = port::getSteamPort();
    lobbyCreatedCallback = steamAPI.awaitCallResult<port::LobbyCreated_t>(
        steam.createLobby(lobbyTypeOf(visibility), maxMembers),
        [this](const port::LobbyCreated_t* result) { onLobbyCreated(result); });
    chatUpdateCallback = steamAPI.addCallback<port::LobbyChatUpdate_t>(
        [this](const port::LobbyChatUpdate_t* update) { onLobbyChatUpdate(*update); });
    personaChangeCallback =
        steamAPI.addCallback<port::PersonaStateChange_t>([this](const port::PersonaStateChange_t* change) {
            // The two name flags combine to 0x401: change flags 0x41 leave 0x1 and refresh the
            // name, while 0x40 leaves 0 and is ignored.
            if ((change->changeFlags & (PersonaChangeName | PersonaChangeNameFirstSet)) != 0)
                fillUserName(change->steamID);
        });
    // Each method is tested by its own bit, so Both sets up this callback and the relay listener
    // below.
    if (qor::steam::includesMethod(methods, qor::steam::ConnectionMethod::P2P))
        sessionRequestCallback = steamAPI.addCallback<port::P2PSessionRequest_t>(
            [this](const port::P2PSessionRequest_t* request) { onSessionRequest(request->remoteID); });
    if (qor::steam::includesMethod(methods, qor::steam::ConnectionMethod::Relay)) {
        relayListener = std::make_unique<RelayListener>(steamAPI, 0);
        relayConnectionCallback = relayListener->addIncomingConnectionCallback(
            [this](RelayListener::PendingConnection& pending) { onIncomingRelayConnection(pending); });
    }
}

LobbyServer::~LobbyServer() {
    if (lobbyID != 0) {
        logger.debug("Closing lobby...");
        port::getSteamPort().leaveLobby(lobbyID);
    }
    // removeClient erases the entry it is given, so the loop takes a new begin() each time and
    // ends when the map is empty.
    logger.debug("Disconnecting clients...");
    while (!clients.empty()) removeClient(clients.begin()->first);
    logger.debug("Lobby shutdown complete.");
}

port::LobbyType LobbyServer::lobbyTypeOf(Visibility visibility) {
    switch (visibility) {
        case Visibility::FriendsOnly:
            return port::LobbyType::FriendsOnly;
        case Visibility::Public:
            return port::LobbyType::Public;
        case Visibility::Invisible:
            return port::LobbyType::Invisible;
        default:
            return port::LobbyType::Private;
    }
}

void LobbyServer::process() {
    // Removal waits until the loop is over, since erasing the current entry inside it would
    // invalidate the iterator in use.
    std::vector<int> closed;
    for (auto& [clientID, client] : clients) {
        client.connection->process();
        if (forwardEvents(clientID, *client.connection)) {
            logger.debug("Cleaning up connection to client '{}'", client.connection->getSteamID());
            closed.push_back(clientID);
        }
    }
    for (int clientID : closed) removeClient(clientID);
}

bool LobbyServer::forwardEvents(int clientID, AbstractLobbyConnection& connection) {
    Event event;
    while (connection.pollEvent(event)) {
        event.clientID = clientID;
        events.push_back(std::move(event));
        event = Event{};
    }
    // Asked after the queue is drained: isClosed needs an empty queue, so the disconnect event is
    // forwarded before the client is removed.
    return connection.isClosed();
}

void LobbyServer::flush(int clientID) {
    // -1 stands for all clients; an unknown ID does nothing.
    if (clientID == -1) {
        for (auto& [id, client] : clients) client.connection->flush();
    } else if (const Client* client = findClient(clientID)) {
        client->connection->flush();
    }
}

bool LobbyServer::pollEvent(Event& event) { return takeOldestEvent(events, event); }

void LobbyServer::sendMessage(int clientID, std::vector<char> message, MessageMode mode) {
    const Client* client = findClient(clientID);
    // Messages to an unknown or disconnected client are dropped, while one that is still
    // connecting gets them passed to its connection.
    if (client && client->connection->getStatus() != Status::Disconnected)
        client->connection->sendMessage(std::move(message), mode);
}

std::vector<int> LobbyServer::getConnectedClients() const {
    std::vector<int> ids;
    // Includes clients that are still connecting or waiting for removal; isClientConnected is the
    // stricter test.
    for (const auto& [clientID, client] : clients) ids.push_back(clientID);
    return ids;
}

bool LobbyServer::isClientConnected(int clientID) const {
    const Client* client = findClient(clientID);
    return client && client->connection->getStatus() == Status::Connected;
}

sf::Time LobbyServer::getClientLatency(int clientID) const {
    const Client* client = findClient(clientID);
    return client ? client->connection->getLatency() : sf::Time::Zero;
}

void LobbyServer::disconnectClient(int clientID) {
    const Client* client = findClient(clientID);
    if (!client) return;
    logger.debug("Closing connection to '{}'", client->connection->getSteamID());
    // The client stays in the map until process has forwarded its last event and finds the
    // connection closed.
    client->connection->disconnect(Event::DisconnectType::Local);
}

std::string LobbyServer::getClientName(int clientID) {
    const Client* client = findClient(clientID);
    // The name is empty until fillUserName has run for this client.
    return client ? client->name : std::string();
}

std::string LobbyServer::getClientIdentity(int clientID) {
    const Client* client = findClient(clientID);
    return client ? std::to_string(client->connection->getSteamID()) : std::string();
}

bool LobbyServer::isMessageModeSupported(int clientID, MessageMode mode) const {
    const Client* client = findClient(clientID);
    return client && client->connection->isMessageModeSupported(mode);
}

void LobbyServer::setVisibility(Visibility newVisibility) {
    if (lobbyID != 0) {
        logger.debug("Changing lobby visibility to {}", static_cast<int>(newVisibility));
        if (!port::getSteamPort().setLobbyType(lobbyID, lobbyTypeOf(newVisibility)))
            logger.warn("Lobby visibility change failed (lobby owned by another user)");
    }
    visibility = newVisibility;
}

int LobbyServer::lookUpClientBySteamID(std::uint64_t steamID) const {
    auto found = clientIDs.find(steamID);
    return found == clientIDs.end() ? -1 : found->second;
}

int LobbyServer::addClient(std::uint64_t steamID, std::unique_ptr<AbstractLobbyConnection>& connection) {
    int clientID = lookUpClientBySteamID(steamID);
    // Only a new user's connection is moved into the map. For a known user it stays with the
    // caller, whose local pointer destroys it on return, and the existing client keeps its ID and
    // connection.
    if (clientID == -1) {
        clientID = nextClientID++;
        clients.emplace(
            clientID,
            Client{std::move(connection), {}, Countdown(DefaultTimeout, port::getSteamPort().getClock())});
    } else if (const Client* existing = findClient(clientID)) {
        logger.warn("Client '{}' is trying to connect via '{}', but is already connected via '{}'", steamID,
                    connection->getConnectionTypeName(), existing->connection->getConnectionTypeName());
    } else {
        logger.warn("Client '{}' is marked as connected, but no connection object exists", steamID);
    }
    // Has to precede fillUserName, which finds the client through this map.
    clientIDs[steamID] = clientID;
    // True means that Steam is still fetching the name and will announce it through the persona
    // change callback; false means that it is already at hand and can be read now.
    if (!port::getSteamPort().requestUserInformation(steamID, true)) fillUserName(steamID);
    return clientID;
}

void LobbyServer::removeClient(int clientID) {
    auto found = clients.find(clientID);
    if (found == clients.end()) return;
    // Comes before the erase below, which destroys the connection that supplies the Steam ID.
    clientIDs.erase(found->second.connection->getSteamID());
    clients.erase(found);
}

void LobbyServer::fillUserName(std::uint64_t steamID) {
    auto found = clients.find(lookUpClientBySteamID(steamID));
    // Persona changes also arrive for users who are not clients; those are ignored.
    if (found == clients.end()) return;
    found->second.name = port::getSteamPort().getFriendPersonaName(steamID);
    logger.trace("Received username '{}' for '{}'", found->second.name, steamID);
}

void LobbyServer::pushLobbyCreationError() {
    // Client ID -1 marks an event of the lobby itself rather than of one client.
    events.push_back(Event{Event::Type::Error, -1, Event::DisconnectType::None, {}});
}

const LobbyServer::Client* LobbyServer::findClient(int clientID) const {
    auto found = clients.find(clientID);
    return found == clients.end() ? nullptr : &found->second;
}

bool LobbyServer::isLobbyMember(std::uint64_t steamID) const {
    if (lobbyID == 0) return false;
    port::SteamPort& steam = port::getSteamPort();
    // The member list is read anew for each request, so a user who has left the lobby is no longer
    // admitted.
    const std::int32_t count = steam.getNumLobbyMembers(lobbyID);
    for (std::int32_t index = 0; index < count; ++index)
        if (steam.getLobbyMemberByIndex(lobbyID, index) == steamID) return true;
    return false;
}

void LobbyServer::onLobbyCreated(const port::LobbyCreated_t* result) {
    // Both failures, a missing result and an error code, leave lobbyID at 0 and queue an error
    // event for the caller.
    if (!result) {
        logger.error("Failed to create lobby");
        pushLobbyCreationError();
        return;
    }
    logger.debug("Lobby creation result: {}; SteamID: {}", result->result, result->lobbyID);
    if (result->result == port::ResultOK) {
        lobbyID = result->lobbyID;
    } else {
        logger.error("Failed to create lobby (error code {})", result->result);
        pushLobbyCreationError();
    }
}

void LobbyServer::onLobbyChatUpdate(const port::LobbyChatUpdate_t& update) {
    if (!isMatchingLobbyID(update.lobbyID)) return;
    if (update.userChanged == steamAPI.getSteamID()) {
        logger.trace("Ignoring change from own SteamID");
        return;
    }
    if ((update.chatMemberStateChange & port::ChatMemberEntered) != 0) {
        // Entering the lobby alone makes nobody a client; that takes a connection request.
        logger.debug("Client '{}' joined the lobby", update.userChanged);
    } else if ((update.chatMemberStateChange & port::ChatMemberLeft) != 0) {
        logger.debug("Client '{}' left the lobby, disconnecting...", update.userChanged);
        auto found = clients.find(lookUpClientBySteamID(update.userChanged));
        // Only disconnects; the client is removed later by process, once the remaining events have
        // been forwarded.
        if (found != clients.end()) found->second.connection->disconnect(Event::DisconnectType::Remote);
    }
}

void LobbyServer::onSessionRequest(std::uint64_t steamID) {
    logger.debug("Incoming P2P connection request from SteamID '{}'", steamID);
    // A request from outside the lobby ends here: no session is accepted and no client is created.
    if (!isLobbyMember(steamID)) return;
    port::getSteamPort().acceptP2PSessionWithUser(steamID);
    std::unique_ptr<AbstractLobbyConnection> connection =
        std::make_unique<P2PLobbyConnection>(steamAPI, steamID);
    addClient(steamID, connection);
}

void LobbyServer::onIncomingRelayConnection(RelayListener::PendingConnection& pending) {
    logger.debug("Incoming SDR connection request from SteamID '{}'", pending.getSteamID());
    // The same membership rule as for P2P requests, checked before accept creates a connection.
    if (!isLobbyMember(pending.getSteamID())) return;
    std::unique_ptr<AbstractLobbyConnection> connection = pending.accept();
    addClient(pending.getSteamID(), connection);
}

}  // namespace qor::net::steam
