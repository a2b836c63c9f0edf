#include "net/udp/UDPServer.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "foundation/Error.h"
#include "net/udp/NetworkConstants.h"
#include "net/udp/UDPDatagram.h"

namespace qor::net {

namespace {

const sf::Time SelectorWait = sf::milliseconds(100);
constexpr std::chrono::milliseconds MaintenanceInterval{10};

// A client's events are counted against its address and port, so that connecting again from
// them gains no new room.
EventQueue::Sender senderOf(const sf::IpAddress& address, unsigned short port) {
    return (EventQueue::Sender{address.toInteger()} << 16) | port;
}

}  // namespace

UDPServer::Client::Client(UDPServer& server, int clientID, sf::IpAddress senderAddress,
                          unsigned short senderPort, std::string connectIdentity, TimeSource& source)
    : connection(server, clientID, senderOf(senderAddress, senderPort), source),
      address(senderAddress),
      port(senderPort),
      pingTimer(DefaultPingInterval, source),
      identity(std::move(connectIdentity)) {
    pingTimer.resetHigh();
}

UDPServer::UDPServer(unsigned short port, TimeSource& source, std::size_t maxClientsPerAddress)
    : timeSource(source), maxClientsPerAddress(maxClientsPerAddress) {
    if (socket.bind(port, sf::IpAddress::Any) != sf::Socket::Done)
        throw Error("Failed to open server on UDP port " + std::to_string(port));
    socket.requestReceiveBuffer(UDPSocket::PreferredReceiveBufferSize, log);
    selector.add(socket);
    log.info("Hosting server on UDP port {}", socket.getLocalPort());
    running = true;
    serverThread = std::thread(&UDPServer::run, this);
}

UDPServer::~UDPServer() {
    log.debug("Shutting down server...");
    {
        auto lock = acquireLock();
        for (auto& [clientID, client] : clients) {
            log.debug("Disconnecting client {}...", clientID);
            client->connection.disconnect(Event::DisconnectType::Local);
        }
    }
    log.debug("Awaiting thread join...");
    running = false;
    serverThread.join();
    log.debug("Server shutdown complete.");
}

void UDPServer::process() { events.beginTick(); }

bool UDPServer::pollEvent(Event& event) { return events.poll(event); }

void UDPServer::sendMessage(int clientID, std::vector<char> message, MessageMode) {
    sendPacket(clientID, PacketMessage{std::move(message)});
}

std::vector<int> UDPServer::getConnectedClients() const {
    auto lock = acquireLock();
    std::vector<int> ids;
    ids.reserve(clients.size());
    for (const auto& entry : clients) ids.push_back(entry.first);
    return ids;
}

bool UDPServer::isClientConnected(int clientID) const {
    auto lock = acquireLock();
    const Client* client = findClient(clientID);
    return client && client->connection.getStatus() != Status::Disconnected;
}

sf::Time UDPServer::getClientLatency(int clientID) const {
    auto lock = acquireLock();
    const Client* client = findClient(clientID);
    return client ? client->connection.getLatency() : sf::Time::Zero;
}

void UDPServer::disconnectClient(int clientID) {
    auto lock = acquireLock();
    auto found = clients.find(clientID);
    if (found != clients.end() && found->second->connection.getStatus() == Status::Connected)
        found->second->connection.disconnect(Event::DisconnectType::Local);
}

std::string UDPServer::getClientIdentity(int clientID) {
    auto lock = acquireLock();
    const Client* client = findClient(clientID);
    return client ? client->identity : std::string();
}

int UDPServer::reserveClientID() {
    auto lock = acquireLock();
    return nextClientID++;
}

bool UDPServer::isMessageModeSupported(int, MessageMode mode) const {
    return mode == MessageMode::Unreliable;
}

void UDPServer::sendPacket(int clientID, const Packet& packet) {
    sf::IpAddress address;
    unsigned short port = 0;
    {
        // Only the look-up needs the lock: a datagram goes out whole whichever thread sends
        // it, and a caller held up in a send never keeps the server thread waiting.
        auto lock = acquireLock();
        const Client* client = findClient(clientID);
        if (!client || client->connection.getStatus() != Status::Connected) return;
        address = client->address;
        port = client->port;
    }
    const auto datagram = encodeDatagram(packet, log);
    if (datagram) socket.send(datagram->data(), datagram->size(), address, port);
}

EventQueue::Admission UDPServer::pushEvent(int clientID, EventQueue::Sender sender, Event event) {
    auto lock = acquireLock();
    event.clientID = clientID;
    const EventQueue::Admission admission = events.push(std::move(event), sender);
    if (admission == EventQueue::Admission::OverQueueBound) warnOfFullQueue(clientID);
    return admission;
}

void UDPServer::warnOfFullQueue(int clientID) {
    const Client* client = findClient(clientID);
    if (!client) return;
    queueFullWarnings.warn(
        client->address,
        "Dropping messages from {}: the server already holds {} events or {} bytes that were not yet "
        "taken (logged once a minute per address)",
        client->address.toString(), EventQueue::MaxQueuedEvents, EventQueue::MaxQueuedBytes);
}

void UDPServer::warnOfCutOff(int clientID, const std::string& reason) {
    const Client* client = findClient(clientID);
    if (!client) return;
    cutOffWarnings.warn(client->address, "Disconnecting client {}: {}", clientID, reason);
}

std::unique_lock<std::recursive_mutex> UDPServer::acquireLock() const {
    return std::unique_lock<std::recursive_mutex>(mutex);
}

unsigned short UDPServer::getLocalPort() const { return socket.getLocalPort(); }

void UDPServer::run() {
    while (running) runPass();
}

void UDPServer::runPass() {
    const bool received = batch.receive(socket, selector, SelectorWait) > 0;
    if (received) log.trace("Socket is ready");
    for (const DatagramBatch::Datagram& datagram : batch.datagrams()) handleDatagram(datagram);
    // While datagrams keep coming, the clients are maintained every few milliseconds
    // rather than after each batch, so the main thread seldom finds the lock taken.
    const auto now = std::chrono::steady_clock::now();
    if (!received || now - lastMaintenance >= MaintenanceInterval) {
        lastMaintenance = now;
        auto lock = acquireLock();
        maintainClients();
    }
}

// Each datagram is decoded without the lock and handled under a taking of its own, so that a
// send of the main thread waits for one datagram's handling, never for a batch. The sender is
// looked up without the lock too: only this thread adds clients or removes them.
void UDPServer::handleDatagram(const DatagramBatch::Datagram& datagram) {
    if (Client* client = findClient(datagram.sender, datagram.senderPort)) {
        Packet packet = decoder.decode(datagram);
        auto lock = acquireLock();
        log.trace("Received packet from client {}", client->connection.getClientID());
        client->connection.resetTimeout();
        client->connection.handlePacket(std::move(packet));
        return;
    }
    // From a stranger only a connect request counts; anything else is dropped undecoded,
    // so a flood of them costs little more than its reading.
    if (peekPacketType(datagram.data, datagram.size) != PacketTypeConnect) return;
    Packet packet = decoder.decode(datagram);
    if (!std::holds_alternative<PacketConnect>(packet)) return;
    auto lock = acquireLock();
    log.trace("Packet arrived from unknown source ({}:{})", datagram.sender.toString(), datagram.senderPort);
    if (clients.size() >= MaxClients) {
        log.trace("Ignoring connection attempt (connection limit reached)");
        return;
    }
    // Each client adds a connect and a disconnect event, wanted or not: none is taken on while the
    // queue or the sender's share of it is full, so that connecting again and again cannot grow it.
    if (!events.admitsConnectionFrom(senderOf(datagram.sender, datagram.senderPort))) {
        log.trace("Ignoring connection attempt (event queue full for this sender)");
        return;
    }
    if (!admitsAnotherClient(datagram.sender)) return;
    acceptClient(datagram.sender, datagram.senderPort, std::move(std::get<PacketConnect>(packet).identity));
}

bool UDPServer::admitsAnotherClient(const sf::IpAddress& address) {
    const auto held = static_cast<std::size_t>(std::count_if(
        clients.begin(), clients.end(), [&](const auto& entry) { return entry.second->address == address; }));
    if (held < maxClientsPerAddress) return true;
    refusals.warn(address,
                  "Refusing a connection from {}: that address already holds {} connections (logged once "
                  "a minute per address)",
                  address.toString(), held);
    return false;
}

UDPServer::Client* UDPServer::findClient(const sf::IpAddress& address, unsigned short port) {
    for (auto& entry : clients) {
        if (entry.second->address == address && entry.second->port == port) return entry.second.get();
    }
    return nullptr;
}

const UDPServer::Client* UDPServer::findClient(int clientID) const {
    auto found = clients.find(clientID);
    return found == clients.end() ? nullptr : found->second.get();
}

void UDPServer::acceptClient(const sf::IpAddress& address, unsigned short port, std::string identity) {
    log.trace("Connecting new client");
    const int clientID = nextClientID++;
    auto client = std::make_unique<Client>(*this, clientID, address, port, std::move(identity), timeSource);
    Client& accepted = *client;
    clients.emplace(clientID, std::move(client));
    accepted.connection.sendPacket(PacketConnect{});
    pushEvent(clientID, senderOf(address, port), Event::connect());
}

void UDPServer::maintainClients() {
    for (auto entry = clients.begin(); entry != clients.end();) {
        const int clientID = entry->first;
        UDPServerConnection& connection = entry->second->connection;
        if (connection.timeoutExpired()) {
            log.trace("Client {} timed out, disconnecting", clientID);
            connection.disconnect(Event::DisconnectType::Timeout);
        }
        if (entry->second->pingTimer.tick()) connection.measurePing();
        if (connection.getStatus() == Status::Disconnected) {
            log.trace("Pruning disconnected client {}", clientID);
            entry = clients.erase(entry);
        } else {
            ++entry;
        }
    }
}

}  // namespace qor::net
