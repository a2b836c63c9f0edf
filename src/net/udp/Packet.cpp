#include "net/udp/Packet.h"

#include <optional>
#include <utility>

#include "foundation/DataStream.h"
#include "foundation/Error.h"

namespace qor::net {

namespace {

// Every length prefix of the format is 2 bytes, except the identity's single byte.
constexpr unsigned char PayloadIndexSize = 2;
constexpr unsigned char IdentityIndexSize = 1;

// Where the length-prefixed block of a packet that ends in one lies: the bytes of the fixed
// fields before it (after the header), the size of its length prefix and of each of its elements.
struct BlockLayout {
    std::size_t fieldsBefore;
    unsigned char prefixSize;
    std::size_t elementSize;
};

constexpr BlockLayout ConnectBlock{0, IdentityIndexSize, 1};
constexpr BlockLayout MessageBlock{0, PayloadIndexSize, 1};
// The fixed fields as the readers below take them: message ID (readUnsignedShort), fragment index
// and fragment count (readUnsigned).
constexpr BlockLayout FragmentBlock{sizeof(unsigned short) + 2 * sizeof(unsigned), PayloadIndexSize, 1};
// Message ID, then the fragment indices (each read as an unsigned).
constexpr BlockLayout AcknowledgeBlock{sizeof(unsigned short), PayloadIndexSize, sizeof(unsigned)};

std::optional<BlockLayout> blockLayout(int type) {
    switch (type) {
        case packetTypeOf<PacketConnect>:
            return ConnectBlock;
        case packetTypeOf<PacketMessage>:
            return MessageBlock;
        case packetTypeOf<PacketMessageFragment>:
            return FragmentBlock;
        case packetTypeOf<PacketMessageFragmentAcknowledge>:
            return AcknowledgeBlock;
        default:
            return std::nullopt;
    }
}

void writePayload(DataStream& stream, const PacketInvalid&) {
    throw Error("An invalid packet has no encoding");
}

void writePayload(DataStream& stream, const PacketConnect& packet) {
    DataStream::IndexSizeChanger identitySize(stream, IdentityIndexSize);
    stream << packet.identity;
}

void writePayload(DataStream&, const PacketDisconnect&) {}

void writePayload(DataStream& stream, const PacketPing& packet) {
    stream << static_cast<unsigned>(packet.pingID);
}

void writePayload(DataStream& stream, const PacketPingResponse& packet) {
    stream << static_cast<unsigned>(packet.pingID);
}

void writePayload(DataStream& stream, const PacketMessage& packet) { stream << packet.message; }

void writePayload(DataStream& stream, const PacketMessageFragment& packet) {
    stream << static_cast<unsigned short>(packet.messageID) << static_cast<unsigned>(packet.fragmentIndex)
           << static_cast<unsigned>(packet.fragmentCount) << packet.data;
}

void writePayload(DataStream& stream, const PacketMessageFragmentAcknowledge& packet) {
    stream << static_cast<unsigned short>(packet.messageID);
    stream.addIndexType(static_cast<unsigned>(packet.fragmentIndices.size()));
    for (unsigned index : packet.fragmentIndices) stream << index;
}

unsigned readUnsigned(DataStream& stream) {
    unsigned value = 0;
    stream >> value;
    return value;
}

unsigned short readUnsignedShort(DataStream& stream) {
    unsigned short value = 0;
    stream >> value;
    return value;
}

// A length-prefixed block. One cut short by the end of the datagram keeps its declared
// length (at most 65535 with the format's prefixes), zero bytes standing in for the
// missing ones, so no byte of it ever comes from elsewhere.
template <typename Bytes>
Bytes readBlock(DataStream& stream) {
    Bytes block(stream.extractIndexType(), '\0');
    stream.extractData(block.data(), block.size());
    return block;
}

Packet readConnect(DataStream& stream) {
    DataStream::IndexSizeChanger identitySize(stream, ConnectBlock.prefixSize);
    return PacketConnect{readBlock<std::string>(stream)};
}

Packet readMessage(DataStream& stream) { return PacketMessage{readBlock<std::vector<char>>(stream)}; }

Packet readFragment(DataStream& stream) {
    PacketMessageFragment packet;
    packet.messageID = readUnsignedShort(stream);
    packet.fragmentIndex = readUnsigned(stream);
    packet.fragmentCount = readUnsigned(stream);
    packet.data = readBlock<std::vector<char>>(stream);
    return packet;
}

Packet readFragmentAcknowledge(DataStream& stream) {
    PacketMessageFragmentAcknowledge packet;
    packet.messageID = readUnsignedShort(stream);
    // Values beyond the end of the datagram are zero; only those present are read, so a
    // short datagram declaring a long list costs no more than the zeroing.
    packet.fragmentIndices.assign(stream.extractIndexType(), 0);
    for (unsigned& value : packet.fragmentIndices) {
        if (!stream.hasMoreData()) break;
        stream >> value;
    }
    return packet;
}

Packet readPayload(DataStream& stream, unsigned char type) {
    switch (type) {
        case packetTypeOf<PacketConnect>:
            return readConnect(stream);
        case packetTypeOf<PacketDisconnect>:
            return PacketDisconnect{};
        case packetTypeOf<PacketPing>:
            return PacketPing{readUnsigned(stream)};
        case packetTypeOf<PacketPingResponse>:
            return PacketPingResponse{readUnsigned(stream)};
        case packetTypeOf<PacketMessage>:
            return readMessage(stream);
        case packetTypeOf<PacketMessageFragment>:
            return readFragment(stream);
        case packetTypeOf<PacketMessageFragmentAcknowledge>:
            return readFragmentAcknowledge(stream);
        default:
            return PacketInvalid{};
    }
}

}  // namespace

DataStream& operator<<(DataStream& stream, const Packet& packet) {
    stream.setIndexSize(PayloadIndexSize);
    stream << static_cast<unsigned>(PacketMagic) << static_cast<signed char>(packet.index());
    std::visit([&stream](const auto& alternative) { writePayload(stream, alternative); }, packet);
    return stream;
}

DataStream& operator>>(DataStream& stream, Packet& packet) {
    stream.setIndexSize(PayloadIndexSize);
    if (readUnsigned(stream) != PacketMagic) return stream;
    signed char type = 0;
    stream >> type;
    // A payload cut short by the end of the datagram is still read: its fields take the
    // bytes present and zeros for the rest.
    Packet decoded = readPayload(stream, static_cast<unsigned char>(type));
    if (decoded.index() != 0) packet = std::move(decoded);
    return stream;
}

namespace {

// One memory stream per thread, opened anew for each packet: making a stream costs more
// than coding a small packet.
DataStream& memoryStream(const char* data, std::size_t size) {
    thread_local DataStream stream;
    stream.openMemory(data, size);
    return stream;
}

}  // namespace

int peekPacketType(const char* data, std::size_t size) {
    if (size < PacketHeaderSize) return 0;
    std::uint32_t magic = 0;
    for (std::size_t i = 0; i < 4; ++i)
        magic |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    const auto type = static_cast<unsigned char>(data[4]);
    if (magic != PacketMagic || type >= std::variant_size_v<Packet>) return 0;
    return type;
}

bool hasCutShortBlock(const char* data, std::size_t size) {
    const std::optional<BlockLayout> layout = blockLayout(peekPacketType(data, size));
    if (!layout) return false;
    const std::size_t prefixAt = PacketHeaderSize + layout->fieldsBefore;
    const std::size_t blockAt = prefixAt + layout->prefixSize;
    if (size < blockAt) return true;
    std::size_t length = 0;
    for (std::size_t i = 0; i < layout->prefixSize; ++i)
        length |= static_cast<std::size_t>(static_cast<unsigned char>(data[prefixAt + i])) << (8 * i);
    return size - blockAt < length * layout->elementSize;
}

std::vector<char> encodePacket(const Packet& packet) {
    DataStream& stream = memoryStream(nullptr, 0);
    stream << packet;
    const char* data = stream.getData();
    return std::vector<char>(data, data + stream.getDataSize());
}

Packet decodePacket(const char* data, std::size_t size) {
    DataStream& stream = memoryStream(data, size);
    Packet packet = PacketInvalid{};
    stream >> packet;
    return packet;
}

Packet decodeWholePacket(const char* data, std::size_t size) {
    DataStream& stream = memoryStream(data, size);
    Packet packet = PacketInvalid{};
    stream >> packet;
    // A read past the end leaves the stream's position beyond its data.
    if (!stream.isValid()) return PacketInvalid{};
    return packet;
}

}  // namespace qor::net
