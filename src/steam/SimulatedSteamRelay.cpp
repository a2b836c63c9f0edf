/*
 * Simulates relay connections as pairs of linked entries, one for each user. connectAs looks for a
 * matching listen socket and creates both ends as connecting, acceptAs moves both to connected,
 * sendAs then puts messages straight into the other end's inbox, and closeAs removes one end and
 * tells the other. State goes through changeState so that the owner of that end gets a record.
 * Messages for the local user are lent out as pointers and must come back through releaseMessage,
 * while puppets get plain bytes.
 */
#include "steam/SimulatedSteam.h"

namespace qor::steam::sim {

using port::ConnectionState;
using port::NetResult;

port::ListenSocketHandle SimulatedSteam::listenAs(std::uint64_t owner, std::int32_t virtualPort) {
    const port::ListenSocketHandle handle = nextHandle++;
    listenSockets[handle] = ListenSocket{owner, virtualPort};
    return handle;
}

port::ListenSocketHandle SimulatedSteam::createListenSocketP2P(std::int32_t virtualPort) {
    return call("CreateListenSocketP2P") ? listenAs(localID, virtualPort) : 0;
}

port::ListenSocketHandle SimulatedSteam::puppetListen(std::uint64_t puppet, std::int32_t virtualPort) {
    return listenAs(puppet, virtualPort);
}

// Only the local user's own sockets can be closed here. Remote ends are told while the pairs still
// exist, then the local ends are erased; the local user gets no record for them.
bool SimulatedSteam::closeListenSocket(port::ListenSocketHandle socket) {
    if (!call("CloseListenSocket")) return false;
    auto found = listenSockets.find(socket);
    if (found == listenSockets.end() || found->second.owner != localID) return false;
    // Connections accepted through the socket are closed with it.
    for (auto& [handle, connection] : connections)
        if (connection.listenSocket == socket && connection.owner == localID && connection.peer != 0)
            changeState(connection.peer, ConnectionState::ClosedByPeer);
    std::erase_if(connections, [&](const auto& entry) {
        return entry.second.listenSocket == socket && entry.second.owner == localID;
    });
    listenSockets.erase(found);
    return true;
}

// An unknown handle or an unchanged state is ignored, so a record stands for a real change. The
// old state has to be saved before it is overwritten, since the record carries both.
void SimulatedSteam::changeState(port::ConnectionHandle handle, ConnectionState state) {
    auto found = connections.find(handle);
    if (found == connections.end() || found->second.state == state) return;
    Connection& connection = found->second;
    port::SteamNetConnectionStatusChangedCallback_t record;
    record.connection = handle;
    record.oldState = connection.state;
    connection.state = state;
    record.info = port::ConnectionInfo{connection.remote, connection.listenSocket, state, 0};
    queueFor(connection.owner, record);
}

// The first listen socket, in handle order, with the right owner and port wins. The caller's
// record for connecting is queued before the listener's.
port::ConnectionHandle SimulatedSteam::connectAs(std::uint64_t owner, std::uint64_t remote,
                                                 std::int32_t port) {
    if (faultSwitches.relayConnectFails) return 0;
    const port::ConnectionHandle handle = nextHandle++;
    // Starts as None so that changeState sees a difference and queues the first record.
    connections[handle] = Connection{owner, remote, 0, 0, ConnectionState::None, {}, 1};
    changeState(handle, ConnectionState::Connecting);
    for (const auto& [socket, listener] : listenSockets) {
        if (listener.owner != remote || listener.virtualPort != port) continue;
        const port::ConnectionHandle incoming = nextHandle++;
        connections[incoming] = Connection{remote, owner, handle, socket, ConnectionState::None, {}, 1};
        // Linked before the listener is told, so that an accept made in response finds both ends.
        connections[handle].peer = incoming;
        // A new incoming connection is reported with the old state none.
        changeState(incoming, ConnectionState::Connecting);
        return handle;
    }
    // With no listener the caller still gets a valid handle and learns of the failure from the
    // record; the entry stays until the caller closes it.
    changeState(handle, ConnectionState::ProblemDetectedLocally);
    return handle;
}

port::ConnectionHandle SimulatedSteam::connectP2P(std::uint64_t remote, std::int32_t virtualPort) {
    return call("ConnectP2P") ? connectAs(localID, remote, virtualPort) : 0;
}

port::ConnectionHandle SimulatedSteam::puppetConnect(std::uint64_t puppet, std::uint64_t remote,
                                                     std::int32_t virtualPort) {
    return connectAs(puppet, remote, virtualPort);
}

SimulatedSteam::Connection* SimulatedSteam::ownConnection(std::uint64_t owner,
                                                          port::ConnectionHandle handle) {
    auto found = connections.find(handle);
    return found == connections.end() || found->second.owner != owner ? nullptr : &found->second;
}

// Only the listening end can accept, and only once: a second accept finds the state Connected and
// gives InvalidState, as does one made after the caller has closed its end. Both users get a
// record, the accepting one first.
NetResult SimulatedSteam::acceptAs(std::uint64_t owner, port::ConnectionHandle handle) {
    Connection* connection = ownConnection(owner, handle);
    if (!connection || connection->listenSocket == 0) return NetResult::InvalidParam;
    if (connection->state != ConnectionState::Connecting) return NetResult::InvalidState;
    const port::ConnectionHandle peer = connection->peer;
    changeState(handle, ConnectionState::Connected);
    changeState(peer, ConnectionState::Connected);
    return NetResult::OK;
}

NetResult SimulatedSteam::acceptConnection(port::ConnectionHandle connection) {
    return call("AcceptConnection") ? acceptAs(localID, connection) : NetResult::InvalidParam;
}

NetResult SimulatedSteam::puppetAccept(std::uint64_t puppet, port::ConnectionHandle connection) {
    return acceptAs(puppet, connection);
}

bool SimulatedSteam::closeAs(std::uint64_t owner, port::ConnectionHandle handle) {
    Connection* connection = ownConnection(owner, handle);
    if (!connection) return false;
    // Read before the erase, which leaves the connection pointer dangling.
    const port::ConnectionHandle peer = connection->peer;
    // The closing user gets no record, and messages it had not read are lost with its entry.
    connections.erase(handle);
    // The other end stays in the map until its owner closes it too, so messages that had already
    // reached it can still be received.
    if (auto found = connections.find(peer); found != connections.end()) {
        found->second.peer = 0;
        // An end that has already failed or closed keeps its state and gets no further record.
        if (found->second.state == ConnectionState::Connecting ||
            found->second.state == ConnectionState::Connected)
            changeState(peer, ConnectionState::ClosedByPeer);
    }
    return true;
}

bool SimulatedSteam::closeConnection(port::ConnectionHandle connection, std::int32_t, const std::string&,
                                     bool) {
    return call("CloseConnection") && closeAs(localID, connection);
}

bool SimulatedSteam::puppetClose(std::uint64_t puppet, port::ConnectionHandle connection) {
    return closeAs(puppet, connection);
}

NetResult SimulatedSteam::sendAs(std::uint64_t owner, port::ConnectionHandle handle, std::vector<char> data) {
    Connection* connection = ownConnection(owner, handle);
    if (!connection) return NetResult::InvalidParam;
    // Guards the lookup below: once the other end has closed, peer is 0, and indexing connections
    // with it would insert an entry that has no owner.
    if (connection->state != ConnectionState::Connected) return NetResult::NoConnection;
    connections[connection->peer].inbox.push_back(std::move(data));
    return NetResult::OK;
}

NetResult SimulatedSteam::sendMessageToConnection(port::ConnectionHandle connection, const void* data,
                                                  std::uint32_t size, std::int32_t) {
    if (!call("SendMessageToConnection")) return NetResult::InvalidParam;
    const char* bytes = static_cast<const char*>(data);
    return sendAs(localID, connection, std::vector<char>(bytes, bytes + size));
}

NetResult SimulatedSteam::puppetSend(std::uint64_t puppet, port::ConnectionHandle connection,
                                     std::vector<char> data) {
    return sendAs(puppet, connection, std::move(data));
}

// Messages reach the other inbox at once when sent, so there is nothing to push out and only the
// handle is checked.
NetResult SimulatedSteam::flushMessagesOnConnection(port::ConnectionHandle connection) {
    if (!call("FlushMessagesOnConnection")) return NetResult::InvalidParam;
    return ownConnection(localID, connection) ? NetResult::OK : NetResult::InvalidParam;
}

// Takes messages from the front until the inbox is empty or maxMessages is reached; 0 or less
// gives none. With three waiting and a limit of 2, the first call returns numbers 1 and 2 and the
// next returns 3. The state is not tested, so messages can still be read after the other end has
// closed.
std::vector<port::NetworkingMessage*> SimulatedSteam::receiveMessagesOnConnection(
    port::ConnectionHandle handle, std::int32_t maxMessages) {
    std::vector<port::NetworkingMessage*> messages;
    Connection* connection = call("ReceiveMessagesOnConnection") ? ownConnection(localID, handle) : nullptr;
    while (connection && !connection->inbox.empty() &&
           static_cast<std::int32_t>(messages.size()) < maxMessages) {
        auto message = std::make_unique<port::NetworkingMessage>();
        message->data = std::move(connection->inbox.front());
        message->connection = handle;
        message->sender = connection->remote;
        message->messageNumber = connection->nextMessageNumber++;
        connection->inbox.pop_front();
        messages.push_back(message.get());
        // std::move is only a cast here, so get still yields the address before the map takes
        // ownership. The object itself does not move, and the pointer already in messages stays
        // good.
        lentMessages.emplace(message.get(), std::move(message));
    }
    return messages;
}

std::vector<std::vector<char>> SimulatedSteam::puppetReceive(std::uint64_t puppet,
                                                             port::ConnectionHandle handle) {
    std::vector<std::vector<char>> messages;
    if (Connection* connection = ownConnection(puppet, handle)) {
        messages.assign(std::make_move_iterator(connection->inbox.begin()),
                        std::make_move_iterator(connection->inbox.end()));
        connection->inbox.clear();
    }
    return messages;
}

// Destroys the message, so its pointer must not be used afterwards. The pointer serves only as a
// key, so one that is not on loan is ignored. It counts itself directly instead of asking call, so
// a loan can be ended whatever call would answer.
void SimulatedSteam::releaseMessage(port::NetworkingMessage* message) {
    ++counters["ReleaseMessage"];
    lentMessages.erase(message);
}

bool SimulatedSteam::getConnectionInfo(port::ConnectionHandle handle, port::ConnectionInfo& info) {
    const Connection* connection = call("GetConnectionInfo") ? ownConnection(localID, handle) : nullptr;
    if (!connection) return false;
    info = port::ConnectionInfo{connection->remote, connection->listenSocket, connection->state, 0};
    return true;
}

bool SimulatedSteam::getQuickConnectionStatus(port::ConnectionHandle handle,
                                              port::QuickConnectionStatus& status) {
    const Connection* connection =
        call("GetQuickConnectionStatus") ? ownConnection(localID, handle) : nullptr;
    if (!connection) return false;
    // Nothing is measured: the second field is 0 while connected and -1 in any other state, and
    // the last two stay 0.
    status = port::QuickConnectionStatus{connection->state,
                                         connection->state == ConnectionState::Connected ? 0 : -1, 0, 0};
    return true;
}

}  // namespace qor::steam::sim
