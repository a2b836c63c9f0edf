#pragma once

#include <SFML/System/Time.hpp>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/Timer.h"
#include "net/udp/Event.h"
#include "net/udp/EventQueue.h"
#include "net/udp/LatencyMeasurer.h"
#include "net/udp/Packet.h"

namespace qor::net {

// The protocol logic of one end of a UDP connection: status, time-out, pings and the
// handling of received packets. A concrete connection says how a packet is sent and
// where an event goes. The owner's socket thread drives it under the owner's lock.
class AbstractUDPConnection {
public:
    explicit AbstractUDPConnection(TimeSource& source = TimeSource::system());
    AbstractUDPConnection(const AbstractUDPConnection&) = delete;
    AbstractUDPConnection& operator=(const AbstractUDPConnection&) = delete;
    virtual ~AbstractUDPConnection() = default;

    virtual sf::Time getLatency() const;
    // Encodes the packet and sends it to the peer.
    virtual void sendPacket(const Packet& packet) = 0;

    Status getStatus() const { return status.load(); }
    void setStatus(Status newStatus) { status.store(newStatus); }

    void resetTimeout();
    bool timeoutExpired() const;

    void measurePing();
    // Sends the bytes as one message packet, whatever the status.
    void sendMessage(std::vector<char> message);
    void disconnect(Event::DisconnectType reason);
    // A message's bytes are moved into its event, not copied.
    void handlePacket(Packet packet);

protected:
    // Whether the event was queued; a message may be refused for a bound of the event queue.
    virtual EventQueue::Admission pushEvent(Event event) = 0;
    // Who is at the other end, for log lines.
    virtual std::string describePeer() const = 0;
    // Logs that the connection ends for the reason, the peer having sent past its bound.
    virtual void warnOfCutOff(const std::string& reason);
    // Whether a connect packet that arrives while connected is answered with a new acceptance.
    virtual bool answerConnectPackets() const { return false; }

private:
    void handle(const PacketConnect& packet);
    void handle(const PacketDisconnect& packet);
    void handle(const PacketPing& packet);
    void handle(const PacketPingResponse& packet);
    void handle(PacketMessage&& packet);

    std::atomic<Status> status{Status::Connecting};
    std::atomic<std::int32_t> latencyMicroseconds{0};
    LatencyMeasurer latencyMeasurer;
    Countdown timeout;
    Logger log{"Connection"};
};

}  // namespace qor::net
