#pragma once

#include <deque>
#include <memory>

#include "foundation/Logger.h"
#include "net/steam/AbstractLobbyConnection.h"
#include "net/steam/Callback.h"
#include "net/steam/ConnectionMethod.h"
#include "net/steam/LobbyGlobalLock.h"
#include "net/udp/AbstractClient.h"
#include "steam/SteamCallbacks.h"

namespace qor::net::steam {

// The client transport over a Steam lobby: joins the lobby and connects to its owner.
class LobbyClient : public AbstractClient {
public:
    // Throws Error while another lobby client or server exists.
    LobbyClient(qor::steam::SteamAPI& steamAPI, std::uint64_t lobbyID, qor::steam::ConnectionMethod method);
    ~LobbyClient() override;

    void process() override;
    void flush() override;
    bool pollEvent(Event& event) override;
    // Disconnected with nothing left in either queue, so the last events are never lost.
    bool isClosed() const override;
    void sendMessage(std::vector<char> message, MessageMode mode) override;
    void disconnect(Event::DisconnectType reason) override;
    Status getStatus() const override;
    sf::Time getLatency() const override;
    bool isMessageModeSupported(MessageMode mode) const override;

    std::uint64_t getLobbyID() const { return lobbyID; }
    std::unique_ptr<AbstractLobbyConnection> createConnection(std::uint64_t ownerID);

private:
    void onLobbyEntered(const qor::steam::port::LobbyEnter_t* result);
    void connectToOwner();

    qor::steam::SteamAPI& steamAPI;
    const std::uint64_t lobbyID;
    LobbyGlobalLock lock;
    qor::steam::ConnectionMethod method;
    std::unique_ptr<AbstractLobbyConnection> connection;
    bool left = false;
    qor::steam::Callback lobbyEnterCallback;
    std::deque<Event> events;
    Logger logger{"LobbyClient"};
};

}  // namespace qor::net::steam
