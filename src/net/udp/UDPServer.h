#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/SocketSelector.hpp>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/Timer.h"
#include "net/udp/AbstractServer.h"
#include "net/udp/DatagramBatch.h"
#include "net/udp/DatagramDecoder.h"
#include "net/udp/EventQueue.h"
#include "net/udp/ThrottledWarning.h"
#include "net/udp/UDPServerConnection.h"
#include "net/udp/UDPSocket.h"

namespace qor::net {

// A UDP server on one port, holding up to 250 clients at a time. One server thread reads
// the datagrams, accepts new clients, hands each packet to its client's connection, pings
// the clients, times silent ones out and removes the ended ones. Each pass reads every
// datagram already waiting (up to a bounded batch) and handles each under a taking of the
// lock of its own; the clients are maintained at least every few milliseconds. What the clients
// hold undelivered is counted per address and port (see EventQueue): a client that was cut off
// for holding too much is not taken on again from the same address and port until some of it
// has been taken, and while the whole event queue is full, messages are dropped and no new
// client is accepted.
class UDPServer : public AbstractServer {
public:
    struct Client {
        Client(UDPServer& server, int clientID, sf::IpAddress address, unsigned short port,
               std::string identity, TimeSource& source);

        UDPServerConnection connection;
        sf::IpAddress address;
        unsigned short port;
        Timer pingTimer;
        std::string identity;
    };

    // A connect attempt is refused while the table holds this many clients.
    static constexpr std::size_t MaxClients = 250;
    // What one source address may hold unless told otherwise: room for a household or a
    // LAN party behind one NAT, yet far from the whole table.
    static constexpr std::size_t DefaultMaxClientsPerAddress = 32;

    // Binds to the port on all local addresses (0: any free port) and starts the server
    // thread. Throws Error when the port cannot be bound. The clients' timers and time-outs
    // run on the time source. A connect attempt from an address that already holds
    // `maxClientsPerAddress` clients is refused, and logged once a minute per address.
    explicit UDPServer(unsigned short port, TimeSource& source = TimeSource::system(),
                       std::size_t maxClientsPerAddress = DefaultMaxClientsPerAddress);
    ~UDPServer() override;

    // Begins a tick: pollEvent answers the events queued now, later ones in the next tick.
    void process() override;
    bool pollEvent(Event& event) override;
    void sendMessage(int clientID, std::vector<char> message, MessageMode mode) override;
    std::vector<int> getConnectedClients() const override;
    bool isClientConnected(int clientID) const override;
    sf::Time getClientLatency(int clientID) const override;
    void disconnectClient(int clientID) override;
    std::string getClientIdentity(int clientID) override;
    int reserveClientID() override;
    bool isMessageModeSupported(int clientID, MessageMode mode) const override;

    // Sends to a client that exists and is connected; to any other, nothing.
    void sendPacket(int clientID, const Packet& packet);
    // Queues the client's event, counted against its sender. A message past what the server holds
    // undelivered, every client together, is dropped, and logged once a minute per address.
    EventQueue::Admission pushEvent(int clientID, EventQueue::Sender sender, Event event);
    // The client is being disconnected for the reason: logged once a minute per address.
    void warnOfCutOff(int clientID, const std::string& reason);
    std::unique_lock<std::recursive_mutex> acquireLock() const;
    // The port the socket is bound to (the free port chosen for port 0).
    unsigned short getLocalPort() const;
    std::size_t getMaxClientsPerAddress() const { return maxClientsPerAddress; }

private:
    void run();
    void runPass();
    void handleDatagram(const DatagramBatch::Datagram& datagram);
    Client* findClient(const sf::IpAddress& address, unsigned short port);
    const Client* findClient(int clientID) const;
    // False, with a warning once a minute per address, when the address holds its share.
    bool admitsAnotherClient(const sf::IpAddress& address);
    // A message of the client was dropped for the full queue: logged once a minute per address.
    void warnOfFullQueue(int clientID);
    void acceptClient(const sf::IpAddress& address, unsigned short port, std::string identity);
    void maintainClients();

    TimeSource& timeSource;
    std::size_t maxClientsPerAddress;
    std::atomic<bool> running{false};
    std::map<int, std::unique_ptr<Client>> clients;
    int nextClientID = 0;
    EventQueue events;
    std::thread serverThread;
    mutable std::recursive_mutex mutex;
    UDPSocket socket;
    sf::SocketSelector selector;
    Logger log{"UDPServer"};
    // The connections' own logger, for what the server logs about one of them.
    Logger connectionLog{"Connection"};
    DatagramDecoder decoder{log, timeSource};
    ThrottledWarning refusals{log, timeSource, "refused connections"};
    ThrottledWarning queueFullWarnings{log, timeSource, "messages dropped for the full server"};
    ThrottledWarning cutOffWarnings{connectionLog, timeSource, "clients disconnected for what they sent"};
    DatagramBatch batch;
    std::chrono::steady_clock::time_point lastMaintenance;
};

}  // namespace qor::net
