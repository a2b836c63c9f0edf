/*
 * Declares the host's end of a Steam lobby as a server transport. Clients are stored by client ID,
 * with a second map leading from SteamID to that ID, so that reports naming a SteamID and calls
 * naming a client ID reach the same entry. Peer-to-peer and relay connections fit in side by side,
 * because a client holds its connection through the abstract base. Connection events pass through
 * forwardEvents, which puts them under the client ID.
 */
#pragma once

#include <deque>
#include <memory>
#include <unordered_map>

#include "foundation/Logger.h"
#include "foundation/Timer.h"
#include "net/steam/AbstractLobbyConnection.h"
#include "net/steam/Callback.h"
#include "net/steam/ConnectionMethod.h"
#include "net/steam/LobbyGlobalLock.h"
#include "net/steam/RelayListener.h"
#include "net/udp/AbstractServer.h"
#include "steam/SteamCallbacks.h"

namespace qor::net::steam {

// The server transport over a Steam lobby it creates: one connection per member who
// connects, each under a client ID that is never reused.
class LobbyServer : public AbstractServer {
public:
    enum class Visibility : std::int32_t { Private = 0, FriendsOnly = 1, Public = 2, Invisible = 3 };

    // Owns its connection, so erasing the entry from the map destroys the connection too. For
    // P2PLobbyConnection and RelayLobbyConnection that means a local disconnect.
    struct Client {
        std::unique_ptr<AbstractLobbyConnection> connection;
        std::string name;
        Countdown timeout;
        // There is no waiting state between being added and being usable: an entry in the map is
        // enough.
        bool isReady() const { return true; }
    };

    // Throws Error while another lobby client or server exists.
    LobbyServer(qor::steam::SteamAPI& steamAPI, Visibility visibility, int maxMembers,
                qor::steam::ConnectionMethod methods);
    ~LobbyServer() override;

    void process() override;
    void flush(int clientID) override;
    bool pollEvent(Event& event) override;
    void sendMessage(int clientID, std::vector<char> message, MessageMode mode) override;
    std::vector<int> getConnectedClients() const override;
    bool isClientConnected(int clientID) const override;
    sf::Time getClientLatency(int clientID) const override;
    void disconnectClient(int clientID) override;
    std::string getClientName(int clientID) override;
    std::string getClientIdentity(int clientID) override;
    // Returns the counter before stepping it: a new server gives 0, then 1. A reserved ID is spent
    // even if no client ever takes it.
    int reserveClientID() override { return nextClientID++; }
    bool isMessageModeSupported(int clientID, MessageMode mode) const override;

    static qor::steam::port::LobbyType lobbyTypeOf(Visibility visibility);
    std::uint64_t getLobbyID() const { return lobbyID; }
    Visibility getVisibility() const { return visibility; }
    void setVisibility(Visibility newVisibility);
    // A lobbyID of 0 means there is no lobby yet. Without the first test, a SteamID of 0 would
    // match in that state.
    bool isMatchingLobbyID(std::uint64_t steamID) const { return lobbyID != 0 && steamID == lobbyID; }
    int lookUpClientBySteamID(std::uint64_t steamID) const;
    // The client ID of the SteamID; the connection stays with the caller when not taken.
    int addClient(std::uint64_t steamID, std::unique_ptr<AbstractLobbyConnection>& connection);
    void removeClient(int clientID);
    void fillUserName(std::uint64_t steamID);
    void pushLobbyCreationError();

private:
    const Client* findClient(int clientID) const;
    bool isLobbyMember(std::uint64_t steamID) const;
    void onLobbyCreated(const qor::steam::port::LobbyCreated_t* result);
    void onLobbyChatUpdate(const qor::steam::port::LobbyChatUpdate_t& update);
    void onSessionRequest(std::uint64_t steamID);
    void onIncomingRelayConnection(RelayListener::PendingConnection& pending);
    // Forwards the connection's events under the client ID; true once it is closed.
    bool forwardEvents(int clientID, AbstractLobbyConnection& connection);

    qor::steam::SteamAPI& steamAPI;
    // Declared ahead of the listener, clients and callbacks. Members are destroyed in reverse
    // order, so the lock outlives them all.
    LobbyGlobalLock lock;
    std::uint64_t lobbyID = 0;
    Visibility visibility;
    std::unique_ptr<RelayListener> relayListener;
    std::unordered_map<int, Client> clients;
    // The way back from SteamID to client ID. It mirrors clients, so adding or removing a client
    // has to change both maps.
    std::unordered_map<std::uint64_t, int> clientIDs;
    int nextClientID = 0;
    std::deque<Event> events;
    qor::steam::Callback lobbyCreatedCallback;
    qor::steam::Callback chatUpdateCallback;
    qor::steam::Callback personaChangeCallback;
    qor::steam::Callback sessionRequestCallback;
    // A registration made by RelayListener erases itself from that listener's map when destroyed,
    // so the listener must still exist then. Declaring this after relayListener gives that order.
    qor::steam::Callback relayConnectionCallback;
    Logger logger{"LobbyServer"};
};

}  // namespace qor::net::steam
