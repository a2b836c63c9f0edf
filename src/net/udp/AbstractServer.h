#pragma once

#include <SFML/System/Time.hpp>
#include <string>
#include <vector>

#include "net/udp/Event.h"

namespace qor::net {

// One listening endpoint with any number of clients, each named by an integer client ID.
// Operations naming an unknown client do nothing and answer false, empty or zero. The owner calls
// process() once per tick; within a tick, pollEvent answers at most the events that were queued
// when the tick's process() ran.
class AbstractServer {
public:
    AbstractServer() = default;
    AbstractServer(const AbstractServer&) = delete;
    AbstractServer& operator=(const AbstractServer&) = delete;
    // Disconnects every client and stops every thread.
    virtual ~AbstractServer() = default;

    virtual void process() = 0;
    virtual void flush(int clientID) {}
    virtual bool pollEvent(Event& event) = 0;
    virtual void sendMessage(int clientID, std::vector<char> message, MessageMode mode) = 0;
    virtual std::vector<int> getConnectedClients() const = 0;
    virtual bool isClientConnected(int clientID) const = 0;
    virtual sf::Time getClientLatency(int clientID) const = 0;
    virtual void disconnectClient(int clientID) = 0;
    virtual std::string getClientName(int clientID) { return {}; }
    virtual std::string getClientIdentity(int clientID) { return {}; }
    // A fresh ID from the client numbering that no connecting client will ever get.
    virtual int reserveClientID() = 0;
    virtual bool isMessageModeSupported(int clientID, MessageMode mode) const = 0;
};

}  // namespace qor::net
