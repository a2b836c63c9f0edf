/*
 * Compares the block lengths a datagram declares with its real size before decoding, so that
 * decodePacket gets only datagrams that pass; the others become PacketInvalid after a throttled
 * warning.
 */
#include "net/udp/DatagramDecoder.h"

namespace qor::net {

DatagramDecoder::DatagramDecoder(Logger& log, TimeSource& source)
    : cutShortWarnings(log, source, "datagrams cut short") {}

Packet DatagramDecoder::decode(const DatagramBatch::Datagram& datagram) {
    if (!hasCutShortBlock(datagram.data, datagram.size)) return decodePacket(datagram.data, datagram.size);
    // The type is peeked from the raw bytes because no packet was decoded.
    cutShortWarnings.warn(
        datagram.sender,
        "Dropping a datagram of {} bytes from {}:{}: its packet type {} declares more bytes "
        "than it holds (logged once a minute per address)",
        datagram.size, datagram.sender.toString(), datagram.senderPort,
        peekPacketType(datagram.data, datagram.size));
    return PacketInvalid{};
}

}  // namespace qor::net
