/*
 * Declares a lobby connection that keeps its own status, because plain peer-to-peer packets have
 * no connection state to ask for. Packets arrive through the registration made in the constructor,
 * while process drives pings and the time-out.
 */
#pragma once

#include "foundation/Logger.h"
#include "foundation/Timer.h"
#include "net/steam/AbstractLobbyConnection.h"
#include "net/steam/Callback.h"
#include "net/udp/LatencyMeasurer.h"
#include "net/udp/Packet.h"

namespace qor::net::steam {

// A lobby connection over Steam peer-to-peer packets, each holding one packet of the UDP
// transport's format, with its own connect handshake, pings and time-out.
class P2PLobbyConnection : public AbstractLobbyConnection {
public:
    P2PLobbyConnection(qor::steam::SteamAPI& steamAPI, std::uint64_t steamID);
    ~P2PLobbyConnection() override;

    void initiateConnection() override;
    void sendMessage(std::vector<char> message, MessageMode mode) override;
    void disconnect(Event::DisconnectType reason) override;
    void process() override;
    Status getStatus() const override { return status; }
    sf::Time getLatency() const override { return latencyMeasurer.getLatency(); }
    std::string getConnectionTypeName() const override { return "P2P"; }
    // Steam's peer-to-peer sending has a reliable and an unreliable form, and sendMessage maps
    // each mode to one of them.
    bool isMessageModeSupported(MessageMode) const override { return true; }

    // Sets the bare value: unlike disconnect and the handshake, it queues no event and closes no
    // session.
    void setStatus(Status newStatus) { status = newStatus; }
    void resetTimeout();
    void checkTimeout();
    void handlePacket(const Packet& packet);

private:
    void receive(const char* data, std::uint32_t size);
    void setConnected();
    void sendPacket(const Packet& packet, bool reliable);
    void handlePingResponse(std::uint32_t pingID);
    void handleMessage(std::vector<char> message);

    Status status = Status::Connecting;
    // Keeps the receiver registered with the dispatcher for as long as this object lives.
    qor::steam::Callback receiverRegistration;
    LatencyMeasurer latencyMeasurer;
    Timer pingTimer;
    // Restarted by each handled packet; once it expires, checkTimeout disconnects.
    Countdown timeout;
    // Set by the first connect packet sent and not cleared again, so an object makes one handshake
    // in its life.
    bool connectSent = false;
    Logger logger{"P2PLobbyConnection"};
};

}  // namespace qor::net::steam
