/*
 * Carries the client's half of the exchange on one socket thread. A pass goes from a due connect
 * packet through a bounded wait for datagrams to the ping and time-out checks. Packets from the
 * server are decoded and end in handlePacket, while events given to pushEvent stay queued until
 * pollEvent takes them. The status ties the threads together: once it is Disconnected, run leaves
 * its loop.
 */
#include "net/udp/UDPClientConnection.h"

#include <utility>

#include "foundation/Error.h"
#include "net/udp/NetworkConstants.h"
#include "net/udp/UDPDatagram.h"

namespace qor::net {

namespace {

// Bounds the wait of a quiet pass, so the status and timers are looked at again about every 100 ms
// and the destructor's join is not held up for long.
const sf::Time SelectorWait = sf::milliseconds(100);

}  // namespace

UDPClientConnection::UDPClientConnection(sf::IpAddress address, unsigned short port, std::string identityText,
                                         TimeSource& source)
    : AbstractUDPConnection(source),
      serverAddress(address),
      serverAddressText(address.toString()),
      serverPort(port),
      identity(std::move(identityText)),
      pingTimer(DefaultPingInterval, source),
      connectTimer(DefaultConnectInterval, source),
      decoder(log, source) {
    // A longer identity is cut rather than refused: of 300 bytes, the first 255 are kept.
    if (identity.size() > IdentityMaxLength) {
        log.warn("Identity exceeds maximum allowed length ({} > {} bytes)", identity.size(),
                 IdentityMaxLength);
        identity.resize(IdentityMaxLength);
    }
    setStatus(Status::Connecting);
    if (serverAddress == sf::IpAddress::None) {
        log.warn("Client connection opened on invalid IP address");
        // Returning after this leaves the socket unbound and no thread started, which is why the
        // destructor asks joinable before it joins.
        disconnect(Event::DisconnectType::Error);
        return;
    }
    if (socket.bind(sf::Socket::AnyPort, sf::IpAddress::Any) != sf::Socket::Done)
        throw Error("Failed to bind UDP socket");
    socket.requestReceiveBuffer(UDPSocket::PreferredReceiveBufferSize, log);
    selector.add(socket);
    log.trace("Bound UDP socket to port {}", socket.getLocalPort());
    // Started last, because run uses the socket, selector and timers at once.
    socketThread = std::thread(&UDPClientConnection::run, this);
}

UDPClientConnection::~UDPClientConnection() {
    {
        // The lock is given back before the join: the socket thread takes it to handle a batch, so
        // joining while holding it could deadlock.
        auto lock = acquireLock();
        disconnect(Event::DisconnectType::Local);
        setStatus(Status::Disconnected);
    }
    if (socketThread.joinable()) socketThread.join();
}

void UDPClientConnection::sendPacket(const Packet& packet) {
    // No lock: a datagram goes out whole whichever thread sends it, and a caller held up in
    // a send never keeps the socket thread waiting.
    const auto datagram = encodeDatagram(packet, log);
    if (!datagram) return;
    log.trace("Sending packet type {} with {} bytes of data to {}:{}", getPacketType(packet),
              datagram->size(), serverAddressText, serverPort);
    // An address that did not resolve reaches no one: the socket layer would take it as
    // 0.0.0.0, that is this host, and bind a socket on the way.
    const sf::Socket::Status result =
        serverAddress == sf::IpAddress::None
            ? sf::Socket::Error
            : socket.send(datagram->data(), datagram->size(), serverAddress, serverPort);
    if (result != sf::Socket::Done) log.trace("Socket returned status code {}", static_cast<int>(result));
}

// Every event comes from the one server.
EventQueue::Admission UDPClientConnection::pushEvent(Event event) { return events.push(std::move(event), 0); }

std::string UDPClientConnection::describePeer() const {
    return "server " + serverAddressText + ":" + std::to_string(serverPort);
}

bool UDPClientConnection::pollEvent(Event& event) { return events.poll(event); }

bool UDPClientConnection::isClosed() const {
    // Disconnected alone is not closed: with one event still queued this answers false, and true
    // once pollEvent has taken it.
    if (getStatus() != Status::Disconnected) return false;
    auto lock = acquireLock();
    return events.empty();
}

std::unique_lock<std::recursive_mutex> UDPClientConnection::acquireLock() const {
    return std::unique_lock<std::recursive_mutex>(mutex);
}

void UDPClientConnection::run() {
    resetTimeout();
    pingTimer.setTime(DefaultPingInterval);
    pingTimer.resetHigh();
    connectTimer.setTime(DefaultConnectInterval);
    connectTimer.resetHigh();
    while (getStatus() != Status::Disconnected) runPass();
}

void UDPClientConnection::runPass() {
    if (getStatus() == Status::Connecting && connectTimer.tick()) {
        log.trace("Sending connect packet...");
        sendPacket(PacketConnect{identity});
    }
    receiveDatagrams();
    // The status is read anew, since a packet handled just above may have changed it.
    if (getStatus() == Status::Connected && pingTimer.tick()) measurePing();
    if (timeoutExpired()) {
        log.debug("Connection timed out after {} seconds", static_cast<int>(DefaultTimeout.asSeconds()));
        auto lock = acquireLock();
        disconnect(Event::DisconnectType::Timeout);
    }
}

void UDPClientConnection::receiveDatagrams() {
    // The wait comes before the lock is taken, so a quiet socket does not hold up isClosed.
    if (batch.receive(socket, selector, SelectorWait) == 0) return;
    log.trace("Receiving packet...");
    auto lock = acquireLock();
    for (const DatagramBatch::Datagram& datagram : batch.datagrams()) {
        // Like a pass, a batch ends with the connection: what follows is never read.
        if (getStatus() == Status::Disconnected) break;
        handleDatagram(datagram);
    }
}

void UDPClientConnection::handleDatagram(const DatagramBatch::Datagram& datagram) {
    // Both must match, and before decoding: a datagram from the server's address but another port
    // never reaches the decoder.
    if (datagram.sender != serverAddress || datagram.senderPort != serverPort) {
        log.trace("Packet arrived from unknown source ({}:{})", datagram.sender.toString(),
                  datagram.senderPort);
        return;
    }
    log.trace("Packet arrived from server");
    handlePacket(decoder.decode(datagram));
}

}  // namespace qor::net
