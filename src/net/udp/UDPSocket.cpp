/*
 * Reaches past SFML to the native socket handle, to size the kernel's receive buffer and to
 * collect several waiting datagrams in one system call.
 */
#include "net/udp/UDPSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "foundation/Logger.h"

namespace qor::net {

void UDPSocket::requestReceiveBuffer(int bytes, Logger& log) {
    if (setsockopt(getHandle(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof(bytes)) != 0)
        log.warn("Could not ask for a UDP receive buffer of {} bytes (error {})", bytes, errno);
    // Read back because Linux may cap the request without failing the call; if the size cannot be
    // read, it counts as 0 and the warning is logged.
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

std::size_t UDPSocket::receiveWaiting(char* slots, std::size_t slotSize, std::size_t count,
                                      Received* received) {
    // Keeps the indexes inside the fixed arrays below: a count of 20 becomes 16.
    count = std::min(count, MaxReadAhead);
    std::array<mmsghdr, MaxReadAhead> headers{};
    std::array<iovec, MaxReadAhead> buffers{};
    std::array<sockaddr_in, MaxReadAhead> senders{};
    for (std::size_t i = 0; i < count; ++i) {
        // Each header points at its own slot and sender: with slots of 1000 bytes, datagram 2
        // lands at offset 2000.
        buffers[i] = iovec{slots + i * slotSize, slotSize};
        headers[i].msg_hdr.msg_iov = &buffers[i];
        headers[i].msg_hdr.msg_iovlen = 1;
        headers[i].msg_hdr.msg_name = &senders[i];
        headers[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
    }
    const int read =
        recvmmsg(getHandle(), headers.data(), static_cast<unsigned>(count), MSG_DONTWAIT, nullptr);
    if (read <= 0) return 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(read); ++i) {
        received[i].size = headers[i].msg_len;
        received[i].sender = sf::IpAddress(ntohl(senders[i].sin_addr.s_addr));
        received[i].senderPort = ntohs(senders[i].sin_port);
    }
    return static_cast<std::size_t>(read);
}

}  // namespace qor::net
