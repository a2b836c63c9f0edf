/*
 * Replaces the Steam client with state held in maps, so that lobby, packet and relay code can run
 * in one process. A port method goes through call and then acts as the local user, while a puppet
 * method acts for the user it is given; both usually end in a shared helper such as sendPacketAs,
 * enterLobby or closeAs. The helpers change state at once and queue the records that report it, so
 * a caller can see a new lobby or connection state before the matching callback arrives. Packets
 * are routed by comparing the receiver with the local user's ID.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Logger.h"
#include "steam/SimulatedCallbacks.h"
#include "steam/SteamPort.h"
#include "steam/SteamScenario.h"

namespace qor::steam::sim {

// Switches that make the simulated Steam fail the way the real one can.
struct Faults {
    bool startupFailure = false;
    // With this set, createLobby makes no lobby and reports a failure, and requestLobbyList
    // reports an empty list.
    bool failedCallResults = false;
    // Makes joinLobby answer with a refusal without trying enterLobby, so membership stays as it
    // was. Puppets can still enter.
    bool refuseLobbyEntry = false;
    // Stops connectAs before it takes a handle: the caller gets 0 and no connection or record is
    // made, for the local user and puppets alike.
    bool relayConnectFails = false;
    // The next this many packet reads fail (the packet stays pending).
    int readFailures = 0;
    // Replaces the local user's friend count when set.
    std::optional<std::int32_t> friendCount;
};

// An in-process Steam: accounts, lobbies, peer-to-peer queues and relay connections, all
// in memory. Changes queue callbacks for the users they affect; the local user's are
// delivered by runCallbacks, the other users ("puppets", driven by tests) keep theirs for
// takeCallbacks. Init reads the scenario file named by GLASSMEADOW_STEAM_SCENARIO.
class SimulatedSteam : public port::SteamPort {
public:
    static constexpr const char* ScenarioVariable = "GLASSMEADOW_STEAM_SCENARIO";

    // The process-wide instance; reset replaces it with a fresh one (tests, between cases).
    static SimulatedSteam& instance();
    static void reset();

    SimulatedSteam();
    ~SimulatedSteam() override;

    // The reference reaches the live switches, so a change counts from the next call that looks at
    // them.
    Faults& faults() { return faultSwitches; }
    // How often the flat call of that name was made ("SteamAPI_Init", "ReadP2PPacket", ...).
    int callCount(const std::string& call) const;
    // Keeps only the address, so the clock must outlive this object or be replaced before it is
    // destroyed.
    void setClock(TimeSource& clock) { clockSource = &clock; }
    bool isRunning() const { return running; }
    std::size_t registeredListenerCount() const { return callbacks.listenerCount(); }

    // Puppets.
    void addUser(const ScenarioUser& user, bool asFriend);
    void setGamePlayed(std::uint64_t user, std::optional<port::FriendGameInfo> game);
    // The lobby is open and can be joined as soon as this returns. No record announces it, so a
    // test has to pass the returned ID on itself.
    std::uint64_t puppetCreateLobby(std::uint64_t puppet, port::LobbyType type, std::int32_t limit);
    bool puppetJoinLobby(std::uint64_t puppet, std::uint64_t lobby);
    void puppetLeaveLobby(std::uint64_t puppet, std::uint64_t lobby);
    void puppetSetLobbyData(std::uint64_t puppet, std::uint64_t lobby, const std::string& key,
                            const std::string& value);
    void puppetSendP2P(std::uint64_t puppet, std::uint64_t to, std::vector<char> data,
                       std::int32_t channel = 0);
    // The oldest packet sent to the puppet on the channel: sender and bytes.
    std::optional<std::pair<std::uint64_t, std::vector<char>>> puppetReadP2P(std::uint64_t puppet,
                                                                             std::int32_t channel = 0);
    port::ListenSocketHandle puppetListen(std::uint64_t puppet, std::int32_t virtualPort);
    // Returns the handle of the puppet's own end. The listening user's end has a different handle,
    // which that user learns from its status record.
    port::ConnectionHandle puppetConnect(std::uint64_t puppet, std::uint64_t remote,
                                         std::int32_t virtualPort);
    port::NetResult puppetAccept(std::uint64_t puppet, port::ConnectionHandle connection);
    bool puppetClose(std::uint64_t puppet, port::ConnectionHandle connection);
    port::NetResult puppetSend(std::uint64_t puppet, port::ConnectionHandle connection,
                               std::vector<char> data);
    // Empties the connection's inbox in one go and hands over the bytes by value, so nothing needs
    // releasing, unlike receiveMessagesOnConnection.
    std::vector<std::vector<char>> puppetReceive(std::uint64_t puppet, port::ConnectionHandle connection);
    void raiseLobbyJoinRequest(std::uint64_t fromFriend, std::uint64_t lobby);
    void raiseRichPresenceJoinRequest(std::uint64_t fromFriend, const std::string& connect);
    // Queues a record for the local user directly (records that no change of state makes).
    void queueForLocalUser(port::CallbackRecord record);
    std::vector<port::CallbackRecord> takeCallbacks(std::uint64_t puppet);
    std::vector<std::uint64_t> getLobbyMembers(std::uint64_t lobby) const;
    bool lobbyExists(std::uint64_t lobby) const { return lobbies.count(lobby) != 0; }

    // SteamPort.
    bool init() override;
    void shutdown() override;
    void runCallbacks() override;
    void registerCallback(port::Listener& listener, std::int32_t callbackID) override;
    void unregisterCallback(port::Listener& listener) override;
    void registerCallResult(port::Listener& listener, port::CallHandle handle) override;
    void unregisterCallResult(port::Listener& listener, port::CallHandle handle) override;
    TimeSource& getClock() override { return *clockSource; }

    std::uint64_t getSteamID() override;
    std::uint32_t getAppID() override;
    std::uint32_t getServerRealTime() override;
    std::string getAppInstallDir(std::uint32_t appID) override;

    std::string getPersonaName() override;
    std::int32_t getFriendCount(std::int32_t flags) override;
    std::uint64_t getFriendByIndex(std::int32_t index, std::int32_t flags) override;
    std::string getFriendPersonaName(std::uint64_t user) override;
    std::int32_t getFriendPersonaState(std::uint64_t user) override;
    std::string getFriendRichPresence(std::uint64_t user, const std::string& key) override;
    bool getFriendGamePlayed(std::uint64_t user, port::FriendGameInfo& info) override;
    bool requestUserInformation(std::uint64_t user, bool nameOnly) override;
    void activateGameOverlayInviteDialog(std::uint64_t lobby) override;

    void addRequestLobbyListResultCountFilter(std::int32_t maxResults) override;
    void addRequestLobbyListDistanceFilter(std::int32_t distance) override;
    port::CallHandle requestLobbyList() override;
    // The index refers to the list built by the latest requestLobbyList, not to the lobbies as
    // they are now.
    std::uint64_t getLobbyByIndex(std::int32_t index) override;
    std::int32_t getNumLobbyMembers(std::uint64_t lobby) override;
    std::uint64_t getLobbyMemberByIndex(std::uint64_t lobby, std::int32_t index) override;
    std::int32_t getLobbyMemberLimit(std::uint64_t lobby) override;
    std::int32_t getLobbyDataCount(std::uint64_t lobby) override;
    bool getLobbyDataByIndex(std::uint64_t lobby, std::int32_t index, char* key, std::int32_t keySize,
                             char* value, std::int32_t valueSize) override;
    std::string getLobbyData(std::uint64_t lobby, const std::string& key) override;
    bool setLobbyData(std::uint64_t lobby, const std::string& key, const std::string& value) override;
    bool setLobbyJoinable(std::uint64_t lobby, bool joinable) override;
    bool setLobbyType(std::uint64_t lobby, port::LobbyType type) override;
    bool requestLobbyData(std::uint64_t lobby) override;
    port::CallHandle createLobby(port::LobbyType type, std::int32_t maxMembers) override;
    port::CallHandle joinLobby(std::uint64_t lobby) override;
    void leaveLobby(std::uint64_t lobby) override;
    std::uint64_t getLobbyOwner(std::uint64_t lobby) override;

    bool sendP2PPacket(std::uint64_t remote, const void* data, std::uint32_t size, port::P2PSend type,
                       std::int32_t channel) override;
    bool isP2PPacketAvailable(std::uint32_t& size, std::int32_t channel) override;
    bool readP2PPacket(void* buffer, std::uint32_t capacity, std::uint32_t& size, std::uint64_t& remote,
                       std::int32_t channel) override;
    bool acceptP2PSessionWithUser(std::uint64_t remote) override;
    bool closeP2PSessionWithUser(std::uint64_t remote) override;

    port::ListenSocketHandle createListenSocketP2P(std::int32_t virtualPort) override;
    bool closeListenSocket(port::ListenSocketHandle socket) override;
    port::ConnectionHandle connectP2P(std::uint64_t remote, std::int32_t virtualPort) override;
    port::NetResult acceptConnection(port::ConnectionHandle connection) override;
    bool closeConnection(port::ConnectionHandle connection, std::int32_t reason, const std::string& debug,
                         bool linger) override;
    port::NetResult sendMessageToConnection(port::ConnectionHandle connection, const void* data,
                                            std::uint32_t size, std::int32_t flags) override;
    port::NetResult flushMessagesOnConnection(port::ConnectionHandle connection) override;
    // The returned pointers are on loan: this object owns the messages until each one is given
    // back through releaseMessage.
    std::vector<port::NetworkingMessage*> receiveMessagesOnConnection(port::ConnectionHandle connection,
                                                                      std::int32_t maxMessages) override;
    void releaseMessage(port::NetworkingMessage* message) override;
    bool getConnectionInfo(port::ConnectionHandle connection, port::ConnectionInfo& info) override;
    bool getQuickConnectionStatus(port::ConnectionHandle connection,
                                  port::QuickConnectionStatus& status) override;
    void initRelayNetworkAccess() override;

private:
    // What is known of one account, the local user included. An entry created by a mere lookup
    // through user keeps these defaults: no name, state 1, no friends and no game.
    struct User {
        std::string personaName;
        std::int32_t personaState = 1;
        // Kept in the order of adding, which is the order getFriendByIndex exposes.
        std::vector<std::uint64_t> friends;
        std::vector<std::pair<std::string, std::string>> richPresence;
        std::optional<port::FriendGameInfo> gamePlayed;
    };
    // A lobby's state, as a scenario gives it.
    using Lobby = ScenarioLobby;
    struct Packet {
        std::uint64_t sender = 0;
        std::vector<char> data;
    };
    struct ListenSocket {
        std::uint64_t owner = 0;
        std::int32_t virtualPort = 0;
    };
    // One end of a relay link. A matched link is two entries in connections, each owned by one
    // user and naming the other in peer, so each side can be closed on its own and holds its own
    // unread messages.
    struct Connection {
        std::uint64_t owner = 0;
        std::uint64_t remote = 0;
        // Stays 0 while no listener has been matched, and returns to 0 when closeAs removes the
        // other end.
        port::ConnectionHandle peer = 0;
        // Set only on the incoming end; 0 marks the end that called connect, which acceptAs
        // refuses to accept.
        port::ListenSocketHandle listenSocket = 0;
        port::ConnectionState state = port::ConnectionState::None;
        // Messages the other end has sent and this end has not read yet. They go away with this
        // entry, not with the sender's.
        std::deque<std::vector<char>> inbox;
        std::int64_t nextMessageNumber = 1;
    };

    // Port methods ask this first and give their failure value on false, before they touch
    // lobbies, packets or connections.
    bool call(const char* name);
    void loadScenario(const SteamScenario& scenario);
    std::uint32_t readAppIDFile(std::uint32_t fallback) const;
    // Creates a default entry for an unknown ID, so methods that only ask about a user search
    // users directly instead.
    User& user(std::uint64_t id);
    void queueFor(std::uint64_t id, port::CallbackRecord record);
    port::CallHandle queueCallResult(port::CallbackRecord record);
    Lobby* findLobby(std::uint64_t id);
    const std::pair<std::string, std::string>* lobbyDataEntry(const Lobby& lobby, std::int32_t index) const;
    bool enterLobby(std::uint64_t member, std::uint64_t lobby);
    void leaveLobbyAs(std::uint64_t member, std::uint64_t lobby);
    void setLobbyDataAs(std::uint64_t member, std::uint64_t lobby, const std::string& key,
                        const std::string& value);
    void tellMembers(std::uint64_t lobby, const port::CallbackRecord& record);
    std::uint64_t newLobbyID();
    void sendPacketAs(std::uint64_t sender, std::uint64_t to, std::vector<char> data, std::int32_t channel);
    std::deque<Packet>::iterator nextAccepted(std::int32_t channel);
    port::ListenSocketHandle listenAs(std::uint64_t owner, std::int32_t virtualPort);
    port::ConnectionHandle connectAs(std::uint64_t owner, std::uint64_t remote, std::int32_t virtualPort);
    port::NetResult acceptAs(std::uint64_t owner, port::ConnectionHandle handle);
    bool closeAs(std::uint64_t owner, port::ConnectionHandle handle);
    port::NetResult sendAs(std::uint64_t owner, port::ConnectionHandle handle, std::vector<char> data);
    // Gives null both for an unknown handle and for one that belongs to another user, so no user
    // can act on someone else's end.
    Connection* ownConnection(std::uint64_t owner, port::ConnectionHandle handle);
    void changeState(port::ConnectionHandle handle, port::ConnectionState state);

    bool running = false;
    bool shutDown = false;
    // Decides which side a user is on: packets to this ID go to inbox and need an accepted
    // session, others go to puppetInboxes.
    std::uint64_t localID = 0;
    std::uint32_t appID = 0;
    std::string installFolder;
    Faults faultSwitches;
    std::map<std::string, int> counters;
    TimeSource* clockSource = &TimeSource::system();
    SimulatedCallbacks callbacks;
    std::map<std::uint64_t, User> users;
    std::map<std::uint64_t, Lobby> lobbies;
    // A snapshot of IDs, so it may still name a lobby that has since been closed or erased.
    std::vector<std::uint64_t> lobbyList;
    // Negative means no limit. It applies to a single request, and requestLobbyList puts it back
    // to -1.
    std::int32_t resultCountFilter = -1;
    // The next candidate only: newLobbyID steps past IDs that are already in lobbies.
    std::uint64_t nextLobbyID = 109775240000000001ull;
    // Packets to the local user per channel, in arrival order; held ones wait for acceptance.
    std::map<std::int32_t, std::deque<Packet>> inbox;
    // Users whose packets the local user may read. Sending to a user or accepting the session adds
    // an entry, and closing the session removes it.
    std::set<std::uint64_t> acceptedSessions;
    // Users whose session request has been queued already; it keeps a burst of packets from
    // raising a request for each one.
    std::set<std::uint64_t> requestedSessions;
    // The key is the receiving puppet and the channel; the sender is kept in the packet.
    std::map<std::pair<std::uint64_t, std::int32_t>, std::deque<Packet>> puppetInboxes;
    std::map<port::ListenSocketHandle, ListenSocket> listenSockets;
    std::map<port::ConnectionHandle, Connection> connections;
    // Listen sockets and connections draw from this one counter, so their handles do not clash,
    // and it starts at 1 because 0 means no handle. A first listen socket gets 1, and a connect to
    // it then takes 2 for the caller's end and 3 for the listener's.
    std::uint32_t nextHandle = 1;
    // Owns the messages lent to the caller, keyed by the address that was handed out. Being apart
    // from connections, a lent message stays valid after its connection is closed.
    std::map<port::NetworkingMessage*, std::unique_ptr<port::NetworkingMessage>> lentMessages;
    Logger logger{"SimulatedSteam"};
};

}  // namespace qor::steam::sim
