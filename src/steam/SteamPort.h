#pragma once

#include <SFML/System/Time.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TimeSource.h"
#include "steam/SteamListener.h"
#include "steam/SteamTypes.h"

namespace qor::steam::port {

// The Steam calls this program makes, one flat operation each. Callbacks are queued by
// Steam and delivered to registered listeners inside runCallbacks, on the caller's thread.
// Every call made while Steam is not running (before init, after shutdown) does nothing
// and returns its failure value.
class SteamPort {
public:
    virtual ~SteamPort() = default;

    // Process.
    virtual bool init() = 0;
    virtual void shutdown() = 0;
    virtual void runCallbacks() = 0;
    virtual void registerCallback(Listener& listener, std::int32_t callbackID) = 0;
    virtual void unregisterCallback(Listener& listener) = 0;
    virtual void registerCallResult(Listener& listener, CallHandle handle) = 0;
    virtual void unregisterCallResult(Listener& listener, CallHandle handle) = 0;
    // The clock behind Steam's time-outs, and the one the Steam layer's timers use.
    virtual TimeSource& getClock() = 0;

    // User and utilities.
    virtual std::uint64_t getSteamID() = 0;
    virtual std::uint32_t getAppID() = 0;
    virtual std::uint32_t getServerRealTime() = 0;
    virtual std::string getAppInstallDir(std::uint32_t appID) = 0;

    // Friends.
    virtual std::string getPersonaName() = 0;
    virtual std::int32_t getFriendCount(std::int32_t flags) = 0;
    virtual std::uint64_t getFriendByIndex(std::int32_t index, std::int32_t flags) = 0;
    virtual std::string getFriendPersonaName(std::uint64_t user) = 0;
    virtual std::int32_t getFriendPersonaState(std::uint64_t user) = 0;
    virtual std::string getFriendRichPresence(std::uint64_t user, const std::string& key) = 0;
    virtual bool getFriendGamePlayed(std::uint64_t user, FriendGameInfo& info) = 0;
    // False when the name (or everything, without nameOnly) is known already.
    virtual bool requestUserInformation(std::uint64_t user, bool nameOnly) = 0;
    virtual void activateGameOverlayInviteDialog(std::uint64_t lobby) = 0;

    // Matchmaking. The filters apply to the next lobby list request.
    virtual void addRequestLobbyListResultCountFilter(std::int32_t maxResults) = 0;
    virtual void addRequestLobbyListDistanceFilter(std::int32_t distance) = 0;
    virtual CallHandle requestLobbyList() = 0;
    virtual std::uint64_t getLobbyByIndex(std::int32_t index) = 0;
    virtual std::int32_t getNumLobbyMembers(std::uint64_t lobby) = 0;
    virtual std::uint64_t getLobbyMemberByIndex(std::uint64_t lobby, std::int32_t index) = 0;
    virtual std::int32_t getLobbyMemberLimit(std::uint64_t lobby) = 0;
    virtual std::int32_t getLobbyDataCount(std::uint64_t lobby) = 0;
    // Copies key and value with a terminating NUL, cut to the buffer sizes.
    virtual bool getLobbyDataByIndex(std::uint64_t lobby, std::int32_t index, char* key, std::int32_t keySize,
                                     char* value, std::int32_t valueSize) = 0;
    virtual std::string getLobbyData(std::uint64_t lobby, const std::string& key) = 0;
    virtual bool setLobbyData(std::uint64_t lobby, const std::string& key, const std::string& value) = 0;
    virtual bool setLobbyJoinable(std::uint64_t lobby, bool joinable) = 0;
    virtual bool setLobbyType(std::uint64_t lobby, LobbyType type) = 0;
    virtual bool requestLobbyData(std::uint64_t lobby) = 0;
    virtual CallHandle createLobby(LobbyType type, std::int32_t maxMembers) = 0;
    virtual CallHandle joinLobby(std::uint64_t lobby) = 0;
    virtual void leaveLobby(std::uint64_t lobby) = 0;
    virtual std::uint64_t getLobbyOwner(std::uint64_t lobby) = 0;

    // Peer-to-peer packets.
    virtual bool sendP2PPacket(std::uint64_t remote, const void* data, std::uint32_t size, P2PSend type,
                               std::int32_t channel) = 0;
    virtual bool isP2PPacketAvailable(std::uint32_t& size, std::int32_t channel) = 0;
    virtual bool readP2PPacket(void* buffer, std::uint32_t capacity, std::uint32_t& size,
                               std::uint64_t& remote, std::int32_t channel) = 0;
    virtual bool acceptP2PSessionWithUser(std::uint64_t remote) = 0;
    virtual bool closeP2PSessionWithUser(std::uint64_t remote) = 0;

    // Relay connections.
    virtual ListenSocketHandle createListenSocketP2P(std::int32_t virtualPort) = 0;
    virtual bool closeListenSocket(ListenSocketHandle socket) = 0;
    virtual ConnectionHandle connectP2P(std::uint64_t remote, std::int32_t virtualPort) = 0;
    virtual NetResult acceptConnection(ConnectionHandle connection) = 0;
    virtual bool closeConnection(ConnectionHandle connection, std::int32_t reason, const std::string& debug,
                                 bool linger) = 0;
    virtual NetResult sendMessageToConnection(ConnectionHandle connection, const void* data,
                                              std::uint32_t size, std::int32_t flags) = 0;
    virtual NetResult flushMessagesOnConnection(ConnectionHandle connection) = 0;
    // Up to maxMessages messages, oldest first; each must go back through releaseMessage.
    virtual std::vector<NetworkingMessage*> receiveMessagesOnConnection(ConnectionHandle connection,
                                                                        std::int32_t maxMessages) = 0;
    virtual void releaseMessage(NetworkingMessage* message) = 0;
    virtual bool getConnectionInfo(ConnectionHandle connection, ConnectionInfo& info) = 0;
    virtual bool getQuickConnectionStatus(ConnectionHandle connection, QuickConnectionStatus& status) = 0;
    virtual void initRelayNetworkAccess() = 0;
};

// The Steam this program talks to.
SteamPort& getSteamPort();

}  // namespace qor::steam::port
