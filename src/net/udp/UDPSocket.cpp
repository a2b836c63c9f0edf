#include "net/udp/UDPSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "foundation/Logger.h"

namespace qor::net {

void UDPSocket::requestReceiveBuffer(int bytes, Logger& log) {
    if (setsockopt(getHandle(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)) != 0)
        log.warn("Could not ask for a UDP receive buffer of {} bytes (error {})", bytes, errno);
    const int granted = getReceiveBufferSize();
    if (granted < bytes)
        log.warn("UDP receive buffer: asked for {} bytes, the system granted {}", bytes, granted);
    else
        log.debug("UDP receive buffer: asked for {} bytes, the system granted {}", bytes, granted);
}

int UDPSocket::getReceiveBufferSize() const {
    int size = 0;
    socklen_t length = sizeof(size);
    if (getsockopt(getHandle(), SOL_SOCKET, SO_RCVBUF, &size, &length) != 0) return 0;
    return size;
}

sf::Socket::Status UDPSocket::receiveWaiting(char* data, std::size_t size, std::size_t& received,
                                             sf::IpAddress& sender, unsigned short& senderPort) {
    sockaddr_in address{};
    socklen_t addressLength = sizeof(address);
    const ssize_t count = recvfrom(getHandle(), data, size, MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&address), &addressLength);
    if (count < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? NotReady : Error;
    received = static_cast<std::size_t>(count);
    sender = sf::IpAddress(ntohl(address.sin_addr.s_addr));
    senderPort = ntohs(address.sin_port);
    return Done;
}

}  // namespace qor::net
