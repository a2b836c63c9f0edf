/*
 * Runs a small connection protocol on top of Steam's peer-to-peer packets. Incoming packets come
 * from the P2PMessageDispatcher through receive to handlePacket, which answers them, changes the
 * status or queues an event; outgoing ones all leave through sendPacket. The handshake is one
 * connect packet in each direction. The owner has to keep calling process, since pings and the
 * time-out are handled there.
 */
#include "net/steam/P2PLobbyConnection.h"

#include "net/steam/SteamAPI.h"
#include "net/udp/NetworkConstants.h"
#include "steam/SteamPort.h"

namespace qor::net::steam {

namespace {

// The latency measurer, ping timer and time-out all take this one clock, so their times stay
// comparable.
TimeSource& steamClock() { return qor::steam::port::getSteamPort().getClock(); }

}  // namespace

P2PLobbyConnection::P2PLobbyConnection(qor::steam::SteamAPI& steamAPI, std::uint64_t steamID)
    : AbstractLobbyConnection(steamAPI, steamID),
      latencyMeasurer(steamClock()),
      pingTimer(DefaultPingInterval, steamClock()),
      timeout(DefaultTimeout, steamClock()) {
    // The lambda holds this, so the registration is kept as a member: destroying the connection
    // also removes the receiver, and no packet reaches a dead object.
    receiverRegistration = steamAPI.getP2PMessageDispatcher().addMessageCallback(
        steamID, [this](const char* data, std::uint32_t size) { receive(data, size); });
    resetTimeout();
}

P2PLobbyConnection::~P2PLobbyConnection() { disconnect(Event::DisconnectType::Local); }

// Serves both the side that starts and the side that answers. Side A sends a connect packet, B
// answers with its own and is connected, and A, on getting that, sends nothing more. Without the
// connectSent flag the two would answer each other forever.
void P2PLobbyConnection::initiateConnection() {
    if (connectSent) return;
    connectSent = true;
    sendPacket(PacketConnect{}, true);
}

void P2PLobbyConnection::sendMessage(std::vector<char> message, MessageMode mode) {
    // Every mode other than Unreliable is sent reliably. The status is not checked, so a message
    // can leave before the handshake is over; the receiving side copes with that in handleMessage.
    sendPacket(PacketMessage{std::move(message)}, mode != MessageMode::Unreliable);
}

// Takes effect once: later calls, including the destructor's, find the status Disconnected and
// queue no second event. The peer is told only when this side ends an established connection.
// After a time-out, a remote disconnect or an unfinished handshake nothing is sent.
void P2PLobbyConnection::disconnect(Event::DisconnectType reason) {
    if (status == Status::Disconnected) {
        logger.trace("Ignoring disconnect attempt, already disconnected");
        return;
    }
    if (status == Status::Connected && reason == Event::DisconnectType::Local) {
        logger.trace("Sending disconnect packet");
        // Sent unreliably, so it may get lost; the peer then notices through its own time-out.
        sendPacket(PacketDisconnect{}, false);
    } else {
        logger.trace("Disconnecting silently");
    }
    status = Status::Disconnected;
    pushEvent(Event::disconnect(reason));
    // This only queues the request. The dispatcher closes the session at the end of a process
    // pass, after reading the packets that are waiting.
    getSteamAPI().getP2PMessageDispatcher().closeP2PSession(getSteamID());
}

void P2PLobbyConnection::process() {
    // Goes first, so that a connection whose time has just run out is already Disconnected below
    // and sends no ping.
    checkTimeout();
    if (status == Status::Connected && pingTimer.tick())
        sendPacket(PacketPing{latencyMeasurer.startMeasure()}, false);
}

void P2PLobbyConnection::resetTimeout() { timeout.restart(DefaultTimeout); }

void P2PLobbyConnection::checkTimeout() {
    if (status != Status::Disconnected && timeout.expired()) disconnect(Event::DisconnectType::Timeout);
}

void P2PLobbyConnection::receive(const char* data, std::uint32_t size) {
    // Steam delivers packets whole, so one that ends early is corrupt, never zero-filled.
    handlePacket(decodeWholePacket(data, size));
}

void P2PLobbyConnection::handlePacket(const Packet& packet) {
    logger.trace("Handling packet...");
    // Any decoded packet counts as a sign of life, even one of an unknown type.
    resetTimeout();
    if (std::holds_alternative<PacketConnect>(packet)) {
        logger.trace("Connect packet received");
        // Sends this side's connect packet if it has not gone out yet, which completes the
        // handshake for the peer.
        initiateConnection();
        setConnected();
    } else if (std::holds_alternative<PacketDisconnect>(packet)) {
        logger.trace("Disconnect packet received");
        disconnect(Event::DisconnectType::Remote);
    } else if (const auto* ping = std::get_if<PacketPing>(&packet)) {
        logger.trace("Ping packet received, sending response");
        // The ID goes back unchanged, so that the peer can match the answer to the measurement it
        // started.
        sendPacket(PacketPingResponse{ping->pingID}, false);
    } else if (const auto* response = std::get_if<PacketPingResponse>(&packet)) {
        handlePingResponse(response->pingID);
    } else if (const auto* message = std::get_if<PacketMessage>(&packet)) {
        handleMessage(message->message);
    } else {
        logger.debug("Unknown packet type received: {}", getPacketType(packet));
    }
}

void P2PLobbyConnection::handlePingResponse(std::uint32_t pingID) {
    // An answer whose ID the measurer rejects is only logged. The latency is logged in fractional
    // milliseconds: 1500 microseconds appear as 1.5.
    if (latencyMeasurer.stopMeasure(pingID))
        logger.trace("Ping response packet received: {} ms",
                     static_cast<double>(latencyMeasurer.getLatency().asMicroseconds()) / 1000.0);
    else
        logger.trace("Invalid ping response packet received, ignoring");
}

void P2PLobbyConnection::handleMessage(std::vector<char> message) {
    logger.trace("Message packet received (size = {})", message.size());
    // A message also proves that the peer is there. If it overtakes the connect packet, the
    // connect event is still queued ahead of the message event.
    setConnected();
    pushEvent(Event::messageOf(std::move(message)));
}

void P2PLobbyConnection::setConnected() {
    // Only Connecting leads to Connected. Repeated connect packets and later messages therefore
    // add no further connect event, and a late packet cannot revive a closed connection.
    if (status != Status::Connecting) return;
    pingTimer.setTime(DefaultPingInterval);
    pingTimer.reset();
    status = Status::Connected;
    pushEvent(Event::connect());
}

// Common exit for handshake, pings and messages. The final argument 0 is the channel and must
// equal the one P2PMessageDispatcher reads, or the packets would never be picked up.
void P2PLobbyConnection::sendPacket(const Packet& packet, bool reliable) {
    const std::vector<char> bytes = encodePacket(packet);
    qor::steam::port::getSteamPort().sendP2PPacket(
        getSteamID(), bytes.data(), static_cast<std::uint32_t>(bytes.size()),
        reliable ? qor::steam::port::P2PSend::Reliable : qor::steam::port::P2PSend::Unreliable, 0);
    logger.trace("Sending packet with type {} of size {} to {}", getPacketType(packet), bytes.size(),
                 getSteamID());
}

}  // namespace qor::net::steam
