#pragma once

#include <string>

#include "net/udp/AbstractUDPConnection.h"

namespace qor::net {

class UDPServer;

// The server's end of one client's connection; it sends and queues through the server.
// It is connected from the moment it is made.
class UDPServerConnection : public AbstractUDPConnection {
public:
    // Its events are counted against the sender (see EventQueue).
    UDPServerConnection(UDPServer& server, int clientID, EventQueue::Sender sender, TimeSource& source);

    void sendPacket(const Packet& packet) override;
    int getClientID() const { return clientID; }

protected:
    EventQueue::Admission pushEvent(Event event) override;
    std::string describePeer() const override { return "client " + std::to_string(clientID); }
    bool answerConnectPackets() const override { return true; }
    // Through the server, which limits how often it is logged.
    void warnOfCutOff(const std::string& reason) override;

private:
    UDPServer& server;
    int clientID;
    EventQueue::Sender sender;
};

}  // namespace qor::net
