/*
 * Opens a listen socket and watches Steam's connection status reports for new connections. Each is
 * wrapped in a PendingConnection and shown to the registered callbacks in turn; one of them may
 * call accept and so become the owner of the resulting RelayLobbyConnection.
 */
#include "net/steam/RelayListener.h"

#include "net/steam/SteamAPI.h"
#include "steam/SteamPort.h"

namespace qor::net::steam {

namespace port = qor::steam::port;

// Hands the handle over to the new connection. Clearing it here is what makes isAccepted true and
// stops handleIncomingConnection from offering or closing the connection afterwards.
std::unique_ptr<RelayLobbyConnection> RelayListener::PendingConnection::accept() {
    auto connection = std::make_unique<RelayLobbyConnection>(steamAPI, steamID);
    connection->acceptConnection(handle);
    handle = 0;
    return connection;
}

RelayListener::RelayListener(qor::steam::SteamAPI& steamAPI, int virtualPort) : steamAPI(steamAPI) {
    listenSocket = port::getSteamPort().createListenSocketP2P(virtualPort);
    statusListener = steamAPI.addCallback<port::SteamNetConnectionStatusChangedCallback_t>(
        [this](const port::SteamNetConnectionStatusChangedCallback_t* report) {
            // Only new connections are of interest here.
            if (report->oldState != port::ConnectionState::None) return;
            // The lambda's filter lets through only reports whose previous state was None, so
            // later changes of a connection are not offered again.
            handleIncomingConnection(report->connection, report->info.remoteIdentity);
        });
}

RelayListener::~RelayListener() { port::getSteamPort().closeListenSocket(listenSocket); }

// The returned registration refers to this listener's map and therefore must not outlive the
// listener.
qor::steam::Callback RelayListener::addIncomingConnectionCallback(IncomingConnectionCallback callback) {
    const int id = nextCallbackID++;
    callbacks.emplace(id, std::move(callback));
    return qor::steam::Callback::forGenericRegistration([this, id] { callbacks.erase(id); });
}

void RelayListener::handleIncomingConnection(port::ConnectionHandle handle, std::uint64_t steamID) {
    logger.debug("Incoming connection request from SteamID '{}'", steamID);
    PendingConnection pending(steamAPI, handle, steamID);
    // A handle of 0 would read as already accepted, and there is nothing to offer or close.
    if (handle == 0) return;
    // The map is ordered by ID, so callbacks are asked in the order they were added, and the first
    // to accept ends the search.
    for (auto& [id, callback] : callbacks) {
        callback(pending);
        if (pending.isAccepted()) return;
    }
    logger.debug("Connection request from SteamID '{}' was not handled", steamID);
    // Closing tells the peer at once instead of leaving its request open.
    port::getSteamPort().closeConnection(handle, 0, "", false);
}

}  // namespace qor::net::steam
