#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class DataStream;

namespace qor::net {

// Never sent: what the reader yields for a datagram that is not a valid packet.
struct PacketInvalid {
    bool operator==(const PacketInvalid&) const = default;
};

struct PacketConnect {
    std::string identity;  // at most 255 bytes
    bool operator==(const PacketConnect&) const = default;
};

struct PacketDisconnect {
    bool operator==(const PacketDisconnect&) const = default;
};

struct PacketPing {
    std::uint32_t pingID = 0;
    bool operator==(const PacketPing&) const = default;
};

struct PacketPingResponse {
    std::uint32_t pingID = 0;
    bool operator==(const PacketPingResponse&) const = default;
};

struct PacketMessage {
    std::vector<char> message;
    bool operator==(const PacketMessage&) const = default;
};

// Carried by the format but not produced by this system; receivers treat it as unknown.
struct PacketMessageFragment {
    std::uint16_t messageID = 0;
    std::uint32_t fragmentIndex = 0;
    std::uint32_t fragmentCount = 0;
    std::vector<char> data;
    bool operator==(const PacketMessageFragment&) const = default;
};

// Carried by the format but not produced by this system; receivers treat it as unknown.
struct PacketMessageFragmentAcknowledge {
    std::uint16_t messageID = 0;
    std::vector<unsigned> fragmentIndices;
    bool operator==(const PacketMessageFragmentAcknowledge&) const = default;
};

// The variant index is the packet type on the wire.
using Packet = std::variant<PacketInvalid, PacketConnect, PacketDisconnect, PacketPing, PacketPingResponse,
                            PacketMessage, PacketMessageFragment, PacketMessageFragmentAcknowledge>;

inline constexpr std::uint32_t PacketMagic = 0x00099099;
// Header: the magic and the type byte.
inline constexpr std::size_t PacketHeaderSize = 5;

inline int getPacketType(const Packet& packet) { return static_cast<int>(packet.index()); }

namespace detail {
template <typename T, typename... Alternatives>
constexpr int alternativeIndex(const std::variant<Alternatives...>*) {
    constexpr bool matches[] = {std::is_same_v<T, Alternatives>...};
    for (int i = 0; i < static_cast<int>(sizeof...(Alternatives)); ++i)
        if (matches[i]) return i;
    return -1;
}
}  // namespace detail

// The wire type of a packet struct.
template <typename T>
inline constexpr int packetTypeOf = detail::alternativeIndex<T>(static_cast<const Packet*>(nullptr));

inline constexpr int PacketTypeConnect = packetTypeOf<PacketConnect>;
static_assert(PacketTypeConnect == 1 && packetTypeOf<PacketMessageFragmentAcknowledge> == 7);

// The type a datagram's header names, without reading the payload: what decodePacket's
// result would answer to getPacketType.
int peekPacketType(const char* data, std::size_t size);

// Whether the datagram's header names a connect, message, fragment or acknowledge packet whose
// identity, byte block or index list, by its declared length, runs past the end of the datagram
// (or whose fields before it do). No sound sender writes one; read by decodePacket it would be
// zero-filled.
bool hasCutShortBlock(const char* data, std::size_t size);

// Appends the encoded packet to a memory stream. Throws the stream's list-size
// exception when a length does not fit its prefix; a PacketInvalid has no encoding.
DataStream& operator<<(DataStream& stream, const Packet& packet);

// Reads one packet. `packet` is left as it was (the caller sets it to PacketInvalid)
// when the bytes are no packet: short header, wrong magic or unknown type. A payload cut
// short by the end of the data is read with zeros in place of the missing bytes; a byte
// block keeps its declared length. Bytes after the payload are ignored. Never throws.
DataStream& operator>>(DataStream& stream, Packet& packet);

// The packet as the bytes of one datagram.
std::vector<char> encodePacket(const Packet& packet);
// The packet held by one received datagram; PacketInvalid when it holds none.
Packet decodePacket(const char* data, std::size_t size);
// As decodePacket, for transports that deliver packets whole: a payload cut short by the
// end of the data makes the packet invalid instead of being zero-filled.
Packet decodeWholePacket(const char* data, std::size_t size);

}  // namespace qor::net
