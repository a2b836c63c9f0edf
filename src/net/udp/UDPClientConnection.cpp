#include "net/udp/UDPClientConnection.h"

#include <utility>

#include "foundation/Error.h"
#include "net/udp/NetworkConstants.h"
#include "net/udp/UDPDatagram.h"

namespace qor::net {

namespace {

constexpr std::size_t ReceiveBufferSize = 65536;
const sf::Time SelectorWait = sf::milliseconds(100);

}  // namespace

UDPClientConnection::UDPClientConnection(sf::IpAddress address, unsigned short port, std::string identityText,
                                         TimeSource& source)
    : AbstractUDPConnection(source),
      serverAddress(address),
      serverPort(port),
      identity(std::move(identityText)),
      pingTimer(DefaultPingInterval, source),
      connectTimer(DefaultConnectInterval, source) {
    if (identity.size() > IdentityMaxLength) {
        log.warn("Identity exceeds maximum allowed length ({} > {} bytes)", identity.size(),
                 IdentityMaxLength);
        identity.resize(IdentityMaxLength);
    }
    setStatus(Status::Connecting);
    if (serverAddress == sf::IpAddress::None) {
        log.warn("Client connection opened on invalid IP address");
        disconnect(Event::DisconnectType::Error);
        return;
    }
    if (socket.bind(sf::Socket::AnyPort, sf::IpAddress::Any) != sf::Socket::Done)
        throw Error("Failed to bind UDP socket");
    selector.add(socket);
    log.trace("Bound UDP socket to port {}", socket.getLocalPort());
    receiveBuffer.resize(ReceiveBufferSize);
    socketThread = std::thread(&UDPClientConnection::run, this);
}

UDPClientConnection::~UDPClientConnection() {
    {
        auto lock = acquireLock();
        disconnect(Event::DisconnectType::Local);
        setStatus(Status::Disconnected);
    }
    if (socketThread.joinable()) socketThread.join();
}

void UDPClientConnection::sendPacket(const Packet& packet) {
    auto lock = acquireLock();
    const auto datagram = encodeDatagram(packet, log);
    if (!datagram) return;
    log.trace("Sending packet type {} with {} bytes of data to {}:{}", getPacketType(packet),
              datagram->size(), serverAddress.toString(), serverPort);
    // An address that did not resolve reaches no one: the socket layer would take it as
    // 0.0.0.0, that is this host, and bind a socket on the way.
    const sf::Socket::Status result =
        serverAddress == sf::IpAddress::None
            ? sf::Socket::Error
            : socket.send(datagram->data(), datagram->size(), serverAddress, serverPort);
    if (result != sf::Socket::Done) log.trace("Socket returned status code {}", static_cast<int>(result));
}

void UDPClientConnection::pushEvent(Event event) {
    auto lock = acquireLock();
    events.push_back(std::move(event));
}

bool UDPClientConnection::pollEvent(Event& event) {
    auto lock = acquireLock();
    return takeOldestEvent(events, event);
}

bool UDPClientConnection::isClosed() const {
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
    if (selector.wait(SelectorWait)) {
        log.trace("Receiving packet...");
        auto lock = acquireLock();
        receiveDatagram();
    }
    if (getStatus() == Status::Connected && pingTimer.tick()) measurePing();
    if (timeoutExpired()) {
        log.debug("Connection timed out after {} seconds", static_cast<int>(DefaultTimeout.asSeconds()));
        auto lock = acquireLock();
        disconnect(Event::DisconnectType::Timeout);
    }
}

void UDPClientConnection::receiveDatagram() {
    std::size_t received = 0;
    sf::IpAddress sender;
    unsigned short senderPort = 0;
    if (socket.receive(receiveBuffer.data(), receiveBuffer.size(), received, sender, senderPort) !=
        sf::Socket::Done)
        return;
    if (sender != serverAddress || senderPort != serverPort) {
        log.trace("Packet arrived from unknown source ({}:{})", sender.toString(), senderPort);
        return;
    }
    log.trace("Packet arrived from server");
    handlePacket(decodePacket(receiveBuffer.data(), received));
}

}  // namespace qor::net
