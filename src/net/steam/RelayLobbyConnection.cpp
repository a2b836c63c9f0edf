/*
 * Wraps one Steam relay connection, identified by its handle. The handle comes from
 * initiateConnection for outgoing connections or from acceptConnection for incoming ones. From
 * then on Steam's status reports move the status and queue connect and disconnect events, while
 * process collects messages. Steam's own view is consulted as well, so a connection it no longer
 * knows counts as disconnected even without a report.
 */
#include "net/steam/RelayLobbyConnection.h"

#include "net/steam/SteamAPI.h"
#include "steam/SteamPort.h"

namespace qor::net::steam {

namespace port = qor::steam::port;

RelayLobbyConnection::RelayLobbyConnection(qor::steam::SteamAPI& steamAPI, std::uint64_t steamID)
    : AbstractLobbyConnection(steamAPI, steamID) {
    statusListener = steamAPI.addCallback<port::SteamNetConnectionStatusChangedCallback_t>(
        [this](const port::SteamNetConnectionStatusChangedCallback_t* report) {
            // Each connection object gets the reports of all connections, so it picks out its own
            // by handle. Before a handle is set, nothing matches.
            if (handle != 0 && report->connection == handle) handleConnectionStatusChange(*report);
        });
}

RelayLobbyConnection::~RelayLobbyConnection() { disconnect(Event::DisconnectType::Local); }

void RelayLobbyConnection::initiateConnection() {
    logger.debug("Connecting to SteamID '{}'...", getSteamID());
    handle = port::getSteamPort().connectP2P(getSteamID(), 0);
}

// The handle is stored before Steam is asked, so that status reports about this connection are
// recognised from the start.
bool RelayLobbyConnection::acceptConnection(port::ConnectionHandle incoming) {
    handle = incoming;
    return port::getSteamPort().acceptConnection(handle) == port::NetResult::OK;
}

void RelayLobbyConnection::sendMessage(std::vector<char> message, MessageMode mode) {
    // Every mode other than Unreliable gets the reliable flag.
    port::getSteamPort().sendMessageToConnection(handle, message.data(),
                                                 static_cast<std::uint32_t>(message.size()),
                                                 mode != MessageMode::Unreliable ? ReliableFlag : 0);
}

void RelayLobbyConnection::disconnect(Event::DisconnectType reason) {
    // Runs even when already Disconnected, since Steam keeps its side of a connection until it is
    // closed here, also after the peer has ended it. The last argument lets data still queued go
    // out first. The check below limits the event to one.
    port::getSteamPort().closeConnection(handle, CloseReasonCode, "", true);
    if (status == Status::Disconnected) return;
    status = Status::Disconnected;
    pushEvent(Event::disconnect(reason));
}

void RelayLobbyConnection::process() {
    // A connection Steam never knew or has dropped ends here, with one event for scripts.
    if (status != Status::Disconnected && !isKnownToSteam()) {
        disconnect(Event::DisconnectType::Error);
        return;
    }
    receiveMessages();
}

// Takes at most 256 messages per call, so one busy peer cannot hold up the tick. The rest wait in
// Steam's queue: 600 waiting messages need three calls, of 256, 256 and 88.
void RelayLobbyConnection::receiveMessages() {
    port::SteamPort& steam = port::getSteamPort();
    for (port::NetworkingMessage* message :
         steam.receiveMessagesOnConnection(handle, MaxMessagesPerProcess)) {
        pushEvent(Event::messageOf(message->data));
        // The message belongs to Steam's library and must be given back, but only after its data
        // has been used for the event.
        steam.releaseMessage(message);
    }
}

void RelayLobbyConnection::flush() { port::getSteamPort().flushMessagesOnConnection(handle); }

bool RelayLobbyConnection::isKnownToSteam() const {
    return getConnectionInfo().state != port::ConnectionState::None;
}

// Steam's view wins over the stored status. After Steam drops a connection this returns
// Disconnected at once, while the event follows with the next process.
Status RelayLobbyConnection::getStatus() const { return isKnownToSteam() ? status : Status::Disconnected; }

sf::Time RelayLobbyConnection::getLatency() const { return sf::milliseconds(getConnectionStatus().ping); }

// The lookup's own result is not used. Callers judge by the state instead, so info is
// value-initialised to be defined in any case.
port::ConnectionInfo RelayLobbyConnection::getConnectionInfo() const {
    port::ConnectionInfo info{};
    port::getSteamPort().getConnectionInfo(handle, info);
    return info;
}

port::QuickConnectionStatus RelayLobbyConnection::getConnectionStatus() const {
    port::QuickConnectionStatus quickStatus{};
    // Gives getLatency a defined starting value of zero before Steam fills in the measured ping.
    quickStatus.ping = 0;
    port::getSteamPort().getQuickConnectionStatus(handle, quickStatus);
    return quickStatus;
}

// Translates Steam's connection states into the transport's status and events. Both ways of ending
// go through disconnect, which also closes the handle and prevents a second event.
void RelayLobbyConnection::handleConnectionStatusChange(
    const port::SteamNetConnectionStatusChangedCallback_t& report) {
    const port::ConnectionState state = report.info.state;
    logger.debug("Connection status with '{}' changed to {}", getSteamID(), static_cast<int>(state));
    switch (state) {
        case port::ConnectionState::None:
        // A state of None and a problem found on this side are both reported as errors, unlike a
        // close by the peer.
        case port::ConnectionState::ProblemDetectedLocally:
            disconnect(Event::DisconnectType::Error);
            break;
        case port::ConnectionState::Connecting:
        case port::ConnectionState::FindingRoute:
            // Disconnected is final: a late report never revives the connection.
            if (status != Status::Disconnected) status = Status::Connecting;
            break;
        case port::ConnectionState::Connected:
            // Only a connection still being set up may become Connected, so a repeated report
            // queues no second connect event and a late one does not reopen a closed connection.
            if (status != Status::Connecting) break;
            status = Status::Connected;
            pushEvent(Event::connect());
            break;
        case port::ConnectionState::ClosedByPeer:
            disconnect(Event::DisconnectType::Remote);
            break;
        // Other states change neither the status nor the event queue.
        default:
            break;
    }
}

}  // namespace qor::net::steam
