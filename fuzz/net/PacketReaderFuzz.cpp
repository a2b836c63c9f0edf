// Any datagram decodes without fault; a datagram that decodes as a packet encodes back
// to the very bytes it was read from (trailing bytes aside), zeros standing in for the
// bytes of a payload cut short by the end of the datagram. The type read from the header
// alone is always the decoded packet's. A datagram has an identity, block or index list cut short
// exactly when it holds a connect, message, fragment or acknowledge packet whose encoding is
// longer than itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/udp/Packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const qor::net::Packet packet = qor::net::decodePacket(bytes, size);
    if (qor::net::peekPacketType(bytes, size) != qor::net::getPacketType(packet)) std::abort();
    using namespace qor::net;
    const int type = getPacketType(packet);
    const bool holdsBlock = type == packetTypeOf<PacketConnect> || type == packetTypeOf<PacketMessage> ||
                            type == packetTypeOf<PacketMessageFragment> ||
                            type == packetTypeOf<PacketMessageFragmentAcknowledge>;
    if (packet.index() == 0) {
        if (qor::net::hasCutShortBlock(bytes, size)) std::abort();
        return 0;
    }
    const std::vector<char> encoded = qor::net::encodePacket(packet);
    if (qor::net::hasCutShortBlock(bytes, size) != (holdsBlock && encoded.size() > size)) std::abort();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != (i < size ? bytes[i] : '\0')) std::abort();
    }
    if (qor::net::decodePacket(encoded.data(), encoded.size()) != packet) std::abort();
    return 0;
}
