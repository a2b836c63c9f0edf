/*
 * Encodes first and checks the size afterwards, on the finished bytes.
 */
#include "net/udp/UDPDatagram.h"

#include <SFML/Network/UdpSocket.hpp>

#include "foundation/Logger.h"

namespace qor::net {

std::optional<std::vector<char>> encodeDatagram(const Packet& packet, Logger& log) {
    std::vector<char> datagram = encodePacket(packet);
    // The limit itself still passes: with SFML's 65507 bytes, a datagram of 65507 is returned and
    // one of 65508 refused.
    if (datagram.size() > sf::UdpSocket::MaxDatagramSize) {
        log.warn("Packet type {} of {} bytes exceeds the maximum datagram size of {} bytes, not sent",
                 getPacketType(packet), datagram.size(), sf::UdpSocket::MaxDatagramSize);
        return std::nullopt;
    }
    return datagram;
}

}  // namespace qor::net
