#include "net/udp/DatagramDecoder.h"

namespace qor::net {

namespace {

const sf::Time CutShortLogInterval = sf::seconds(60);

}  // namespace

DatagramDecoder::DatagramDecoder(Logger& log, TimeSource& source)
    : log(log), cutShortWarnings(CutShortLogInterval, source) {}

Packet DatagramDecoder::decode(const DatagramBatch::Datagram& datagram) {
    if (!hasCutShortBlock(datagram.data, datagram.size)) return decodePacket(datagram.data, datagram.size);
    if (cutShortWarnings.due(datagram.sender))
        log.warn(
            "Dropping a datagram of {} bytes from {}:{}: its packet type {} declares more bytes than it "
            "holds (logged once a minute per address)",
            datagram.size, datagram.sender.toString(), datagram.senderPort,
            peekPacketType(datagram.data, datagram.size));
    return PacketInvalid{};
}

}  // namespace qor::net
