/*
 * Moves a connection from Connecting through Connected to Disconnected as packets arrive. Each
 * received packet enters through handlePacket, which restarts the time-out and picks the handler
 * by packet type; handlers answer through sendPacket and report through pushEvent, both supplied
 * by the derived class. Status and latency are atomics, so they can be read without the owner's
 * lock, while the time-out and the ping measurement are plain state that needs it.
 */
#include "net/udp/AbstractUDPConnection.h"

#include <utility>
#include <variant>

#include "net/udp/NetworkConstants.h"

namespace qor::net {

AbstractUDPConnection::AbstractUDPConnection(TimeSource& source)
    : latencyMeasurer(source), timeout(DefaultTimeout, source) {}

sf::Time AbstractUDPConnection::getLatency() const { return sf::microseconds(latencyMicroseconds.load()); }

void AbstractUDPConnection::resetTimeout() { timeout.restart(DefaultTimeout); }

// Only reports the expiry; nothing in this class acts on it, so the caller has to end the
// connection.
bool AbstractUDPConnection::timeoutExpired() const { return timeout.expired(); }

// The ping carries the measurement's ID, the peer echoes it, and the response handler uses it to
// find the measurement it belongs to.
void AbstractUDPConnection::measurePing() { sendPacket(PacketPing{latencyMeasurer.startMeasure()}); }

void AbstractUDPConnection::sendMessage(std::vector<char> message) {
    sendPacket(PacketMessage{std::move(message)});
}

// Safe to repeat: the first call queues the one disconnect event, and later calls return early.
void AbstractUDPConnection::disconnect(Event::DisconnectType reason) {
    const Status current = getStatus();
    if (current == Status::Disconnected) {
        log.trace("Ignoring disconnect attempt, already disconnected");
        return;
    }
    // The peer is told only when this side chose to leave an established connection. Remote,
    // timeout and error endings send nothing.
    if (current == Status::Connected && reason == Event::DisconnectType::Local) {
        log.trace("Sending disconnect packet");
        sendPacket(PacketDisconnect{});
    } else {
        log.trace("Disconnecting silently");
    }
    setStatus(Status::Disconnected);
    pushEvent(Event::disconnect(reason));
}

void AbstractUDPConnection::handlePacket(Packet packet) {
    log.trace("Handling packet...");
    // Any packet counts as a sign of life, even one whose type is ignored below.
    resetTimeout();
    if (const auto* connect = std::get_if<PacketConnect>(&packet))
        handle(*connect);
    else if (const auto* disconnectPacket = std::get_if<PacketDisconnect>(&packet))
        handle(*disconnectPacket);
    else if (const auto* ping = std::get_if<PacketPing>(&packet))
        handle(*ping);
    else if (const auto* response = std::get_if<PacketPingResponse>(&packet))
        handle(*response);
    else if (auto* message = std::get_if<PacketMessage>(&packet))
        handle(std::move(*message));
    else
        log.debug("Unknown packet type received: {}", getPacketType(packet));
}

// The first connect packet completes the handshake, and only that one raises an event. A repeat
// can mean that the acceptance was lost, so an end that answers connect packets sends it again. If
// both ends answered, they would bounce connect packets back and forth endlessly.
void AbstractUDPConnection::handle(const PacketConnect&) {
    const Status current = getStatus();
    if (current == Status::Connecting) {
        log.trace("First connection packet received.");
        setStatus(Status::Connected);
        pushEvent(Event::connect());
    } else if (current == Status::Connected && answerConnectPackets()) {
        log.trace("Extra connection packet received, re-sending acceptance response");
        sendPacket(PacketConnect{});
    }
}

void AbstractUDPConnection::handle(const PacketDisconnect&) {
    log.trace("Disconnect packet received.");
    disconnect(Event::DisconnectType::Remote);
}

void AbstractUDPConnection::handle(const PacketPing& packet) {
    log.trace("Ping packet received, sending response");
    sendPacket(PacketPingResponse{packet.pingID});
}

void AbstractUDPConnection::handle(const PacketPingResponse& packet) {
    // A response that matches no measurement leaves the last latency in place.
    if (!latencyMeasurer.stopMeasure(packet.pingID)) {
        log.trace("Invalid ping response packet received, ignoring");
        return;
    }
    // Kept in whole microseconds, which 32 bits hold up to about 35 minutes; 42500 is logged as
    // 42.5 ms.
    const auto microseconds = static_cast<std::int32_t>(latencyMeasurer.getLatency().asMicroseconds());
    latencyMicroseconds.store(microseconds);
    log.trace("Ping response packet received: {} ms", microseconds / 1000.0);
}

void AbstractUDPConnection::handle(PacketMessage&& packet) {
    log.trace("Message packet received (size = {})", packet.message.size());
    // A message refused for the bound of the whole queue is only dropped (the owner says so):
    // the sender may hold little of what fills the queue.
    if (pushEvent(Event::messageOf(std::move(packet.message))) !=
            EventQueue::Admission::OverConnectionBound ||
        getStatus() == Status::Disconnected)
        return;
    // Reached only when this peer's own bound is exceeded and the connection has not ended yet, so
    // the warning appears once per connection.
    warnOfCutOff(fmt::format("it sent more than {} messages or {} bytes that were not yet taken",
                             EventQueue::MaxUndeliveredMessages, EventQueue::MaxUndeliveredBytes));
    // EventQueue bounds only messages, so a full queue does not keep the disconnect event out.
    disconnect(Event::DisconnectType::Error);
}

void AbstractUDPConnection::warnOfCutOff(const std::string& reason) {
    log.warn("Disconnecting {}: {}", describePeer(), reason);
}

}  // namespace qor::net
