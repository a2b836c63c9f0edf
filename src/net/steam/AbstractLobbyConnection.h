#pragma once

#include <SFML/System/Time.hpp>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/udp/Event.h"

namespace qor::steam {
class SteamAPI;
}

namespace qor::net::steam {

// One link of a lobby transport to one remote Steam user. Its events carry client ID -1;
// the lobby server puts in its own IDs when it forwards them.
class AbstractLobbyConnection {
public:
    AbstractLobbyConnection(qor::steam::SteamAPI& steamAPI, std::uint64_t steamID)
        : steamAPI(steamAPI), steamID(steamID) {}
    AbstractLobbyConnection(const AbstractLobbyConnection&) = delete;
    AbstractLobbyConnection& operator=(const AbstractLobbyConnection&) = delete;
    virtual ~AbstractLobbyConnection() = default;

    virtual void initiateConnection() = 0;
    virtual std::uint64_t getSteamID() const { return steamID; }
    virtual void sendMessage(std::vector<char> message, MessageMode mode) = 0;
    virtual void disconnect(Event::DisconnectType reason) = 0;
    virtual void process() = 0;
    virtual void flush() {}
    virtual bool pollEvent(Event& event) { return takeOldestEvent(events, event); }
    virtual bool hasPendingEvent() const { return !events.empty(); }
    virtual Status getStatus() const = 0;
    virtual sf::Time getLatency() const = 0;
    // Disconnected, and its last event (the disconnect event included) has been polled.
    virtual bool isClosed() const { return getStatus() == Status::Disconnected && !hasPendingEvent(); }
    virtual std::string getConnectionTypeName() const = 0;
    virtual bool isMessageModeSupported(MessageMode mode) const = 0;

protected:
    void pushEvent(Event event) { events.push_back(std::move(event)); }
    qor::steam::SteamAPI& getSteamAPI() const { return steamAPI; }

private:
    qor::steam::SteamAPI& steamAPI;
    const std::uint64_t steamID;
    std::deque<Event> events;
};

}  // namespace qor::net::steam
