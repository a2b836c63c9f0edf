#include "net/udp/Packet.h"

#include <utility>

#include "foundation/DataStream.h"
#include "foundation/Error.h"

namespace qor::net {

namespace {

// Every length prefix of the format is 2 bytes, except the identity's single byte.
constexpr unsigned char PayloadIndexSize = 2;
constexpr unsigned char IdentityIndexSize = 1;

void writePayload(DataStream& stream, const PacketInvalid&)
{
    throw Error("An invalid packet has no encoding");
}

void writePayload(DataStream& stream, const PacketConnect& packet)
{
    DataStream::IndexSizeChanger identitySize(stream, IdentityIndexSize);
    stream << packet.identity;
}

void writePayload(DataStream&, const PacketDisconnect&) {}

void writePayload(DataStream& stream, const PacketPing& packet) { stream << static_cast<unsigned>(packet.pingID); }

void writePayload(DataStream& stream, const PacketPingResponse& packet)
{
    stream << static_cast<unsigned>(packet.pingID);
}

void writePayload(DataStream& stream, const PacketMessage& packet) { stream << packet.message; }

void writePayload(DataStream& stream, const PacketMessageFragment& packet)
{
    stream << static_cast<unsigned short>(packet.messageID) << static_cast<unsigned>(packet.fragmentIndex)
           << static_cast<unsigned>(packet.fragmentCount) << packet.data;
}

void writePayload(DataStream& stream, const PacketMessageFragmentAcknowledge& packet)
{
    stream << static_cast<unsigned short>(packet.messageID);
    stream.addIndexType(static_cast<unsigned>(packet.fragmentIndices.size()));
    for (unsigned index : packet.fragmentIndices)
        stream << index;
}

unsigned readUnsigned(DataStream& stream)
{
    unsigned value = 0;
    stream >> value;
    return value;
}

unsigned short readUnsignedShort(DataStream& stream)
{
    unsigned short value = 0;
    stream >> value;
    return value;
}

Packet readConnect(DataStream& stream)
{
    DataStream::IndexSizeChanger identitySize(stream, IdentityIndexSize);
    PacketConnect packet;
    stream >> packet.identity;
    return packet;
}

Packet readMessage(DataStream& stream)
{
    PacketMessage packet;
    stream >> packet.message;
    return packet;
}

Packet readFragment(DataStream& stream)
{
    PacketMessageFragment packet;
    packet.messageID = readUnsignedShort(stream);
    packet.fragmentIndex = readUnsigned(stream);
    packet.fragmentCount = readUnsigned(stream);
    stream >> packet.data;
    return packet;
}

Packet readFragmentAcknowledge(DataStream& stream)
{
    PacketMessageFragmentAcknowledge packet;
    packet.messageID = readUnsignedShort(stream);
    const unsigned count = stream.extractIndexType();
    for (unsigned i = 0; i < count && stream.isValid(); ++i)
        packet.fragmentIndices.push_back(readUnsigned(stream));
    return packet;
}

Packet readPayload(DataStream& stream, unsigned char type)
{
    switch (type) {
    case 1: return readConnect(stream);
    case 2: return PacketDisconnect{};
    case 3: return PacketPing{readUnsigned(stream)};
    case 4: return PacketPingResponse{readUnsigned(stream)};
    case 5: return readMessage(stream);
    case 6: return readFragment(stream);
    case 7: return readFragmentAcknowledge(stream);
    default: return PacketInvalid{};
    }
}

} // namespace

DataStream& operator<<(DataStream& stream, const Packet& packet)
{
    stream.setIndexSize(PayloadIndexSize);
    stream << static_cast<unsigned>(PacketMagic) << static_cast<signed char>(packet.index());
    std::visit([&stream](const auto& alternative) { writePayload(stream, alternative); }, packet);
    return stream;
}

DataStream& operator>>(DataStream& stream, Packet& packet)
{
    stream.setIndexSize(PayloadIndexSize);
    if (readUnsigned(stream) != PacketMagic)
        return stream;
    signed char type = 0;
    stream >> type;
    Packet decoded = readPayload(stream, static_cast<unsigned char>(type));
    // A payload cut short by the end of the datagram is no packet: it must not be
    // taken with made-up bytes in place of the missing ones.
    if (stream.isValid() && decoded.index() != 0)
        packet = std::move(decoded);
    return stream;
}

std::vector<char> encodePacket(const Packet& packet)
{
    DataStream stream;
    stream.openMemory(nullptr, 0);
    stream << packet;
    const char* data = stream.getData();
    return std::vector<char>(data, data + stream.getDataSize());
}

Packet decodePacket(const char* data, std::size_t size)
{
    DataStream stream;
    stream.openMemory(data, size);
    Packet packet = PacketInvalid{};
    stream >> packet;
    return packet;
}

} // namespace qor::net
