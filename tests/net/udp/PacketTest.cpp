/*
 * Pins the datagram format byte by byte and checks that encoding and decoding agree on it. A
 * datagram is four magic bytes, one type byte from 1 to 7, then the fields, with the low byte
 * first in numbers. The golden cases serve twice: the round trip compares against them, and the
 * check for cut-short blocks must let them pass. The other tests work at the edges: the largest
 * lengths, lengths one too big, datagrams that are no packet and payloads that end early.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DataStream.h"
#include "net/udp/Packet.h"

namespace qor::net {
namespace {

// Takes ints so that a list can hold values such as 0x99 or 255, which a braced list of char would
// reject as narrowing where char is signed.
std::vector<char> bytes(std::initializer_list<int> values) {
    std::vector<char> result;
    for (int value : values) result.push_back(static_cast<char>(value));
    return result;
}

// The first part is taken by value, so appending to it leaves the shared Magic unchanged.
std::vector<char> concat(std::vector<char> a, const std::vector<char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<char> Magic = bytes({0x99, 0x90, 0x09, 0x00});

Packet decode(const std::vector<char>& datagram) { return decodePacket(datagram.data(), datagram.size()); }

// A packet with the datagram it belongs to. In goldenCases the pair holds both ways; the cut-short
// cases use it only from wire to packet, since encoding such a packet would write the block at its
// full length.
struct GoldenCase {
    const char* name;
    Packet packet;
    std::vector<char> wire;
};

// The length prefix depends on the type: one byte for a connect identity, two for a message, a
// fragment block and the number of acknowledged indices. A fragment's header is a two-byte field,
// two four-byte fields and the block length, so 0x0102 is written 2 1 and 0x03040506 is written 6
// 5 4 3.
std::vector<GoldenCase> goldenCases() {
    return {
        {"ConnectEmpty", PacketConnect{}, concat(Magic, bytes({1, 0}))},
        {"ConnectAbc", PacketConnect{"abc"}, concat(Magic, bytes({1, 3, 'a', 'b', 'c'}))},
        {"Disconnect", PacketDisconnect{}, concat(Magic, bytes({2}))},
        {"Ping", PacketPing{1}, concat(Magic, bytes({3, 1, 0, 0, 0}))},
        {"PingResponse", PacketPingResponse{0xA1B2C3D4}, concat(Magic, bytes({4, 0xD4, 0xC3, 0xB2, 0xA1}))},
        {"Message", PacketMessage{{'a', 'b', 'c'}}, concat(Magic, bytes({5, 3, 0, 'a', 'b', 'c'}))},
        {"MessageEmpty", PacketMessage{}, concat(Magic, bytes({5, 0, 0}))},
        {"MessageNul", PacketMessage{bytes({0, 'x', 0})}, concat(Magic, bytes({5, 3, 0, 0, 'x', 0}))},
        {"Fragment", PacketMessageFragment{0x0102, 0x03040506, 0x0708090A, {'z'}},
         concat(Magic, bytes({6, 2, 1, 6, 5, 4, 3, 0x0A, 9, 8, 7, 1, 0, 'z'}))},
        {"FragmentAcknowledge", PacketMessageFragmentAcknowledge{0x0201, {1, 0x01000000}},
         concat(Magic, bytes({7, 1, 2, 2, 0, 1, 0, 0, 0, 0, 0, 0, 1}))},
    };
}

TEST(PacketTest, EncodesEveryTypeToItsGoldenBytesAndBack) {
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodePacket(c.packet), c.wire);
        EXPECT_EQ(decode(c.wire), c.packet);
        // The type peeked from the raw bytes must agree with the type of the packet itself.
        EXPECT_EQ(peekPacketType(c.wire.data(), c.wire.size()), getPacketType(c.packet));
    }
}

TEST(PacketTest, RoundTripsTheLargestFields) {
    // 255 and 65535 are the highest values of a one-byte and a two-byte prefix. The byte 0xff and
    // the index 0xdeadbeef have their top bit set, so a sign extended on the way would show as a
    // difference.
    const std::vector<Packet> packets = {
        PacketConnect{std::string(255, '\xff')},
        PacketMessage{std::vector<char>(65535, '\x7f')},
        PacketMessageFragment{1, 2, 3, std::vector<char>(65535, 'q')},
        PacketMessageFragmentAcknowledge{9, std::vector<unsigned>(1000, 0xdeadbeef)},
    };
    for (const Packet& packet : packets) {
        SCOPED_TRACE(getPacketType(packet));
        const std::vector<char> wire = encodePacket(packet);
        EXPECT_EQ(decode(wire), packet);
    }
    // Four magic bytes, one type byte and two length bytes make the 7 in front of the block.
    EXPECT_EQ(encodePacket(PacketMessage{std::vector<char>(65535)}).size(), 7u + 65535u);
}

TEST(PacketTest, LengthsBeyondTheirPrefixThrowAndWriteNothing) {
    // Each length is one more than its prefix can hold, 256 for one byte and 65536 for two. Cut to
    // the prefix, either would turn into 0, so encodePacket throws instead. The acknowledgement's
    // prefix counts indices, not bytes.
    const std::vector<Packet> packets = {
        PacketConnect{std::string(256, 'a')},
        PacketMessage{std::vector<char>(65536)},
        PacketMessageFragment{0, 0, 0, std::vector<char>(65536)},
        PacketMessageFragmentAcknowledge{0, std::vector<unsigned>(65536)},
    };
    for (const Packet& packet : packets) {
        SCOPED_TRACE(getPacketType(packet));
        EXPECT_THROW(encodePacket(packet), DataStream::ListSizeException);
    }
}

TEST(PacketTest, BadDatagramsDecodeAsInvalid) {
    // Type 0 stands for a datagram that is no packet. Both cases with altered magic go on with the
    // valid type 2, which leaves the magic as the only reason to refuse them.
    const std::vector<std::pair<const char*, std::vector<char>>> cases = {
        {"empty", {}},
        {"one byte", bytes({0x99})},
        {"three bytes of magic", bytes({0x99, 0x90, 0x09})},
        {"magic without type", Magic},
        {"wrong magic", bytes({0x99, 0x90, 0x09, 0x01, 2})},
        {"byte-swapped magic", bytes({0x00, 0x09, 0x90, 0x99, 2})},
        {"type 0", concat(Magic, bytes({0}))},
        {"type 8", concat(Magic, bytes({8}))},
        {"type 255", concat(Magic, bytes({255, 0, 0, 0, 0}))},
    };
    for (const auto& [name, datagram] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(getPacketType(decode(datagram)), 0);
        EXPECT_EQ(peekPacketType(datagram.data(), datagram.size()), 0);
    }
}

// Fills up with zeros as the decoder does for missing bytes; a block longer than the given length
// would be cut.
std::vector<char> padded(std::vector<char> block, std::size_t length) {
    block.resize(length, '\0');
    return block;
}

// A payload cut short by the end of the datagram is read with the bytes present and
// zeros for the rest; blocks keep their declared length.
TEST(PacketTest, CutShortPayloadsReadZerosInPlaceOfMissingBytes) {
    // Missing bytes count as zeros in a length too: after 5 1 the length is 1 with a zero high
    // byte, so the message is one zero byte. The acknowledgement declares three indices: the first
    // is whole, the second has only 0x55 0x66 and becomes 0x6655, the third becomes 0.
    const std::vector<GoldenCase> cases = {
        {"message longer than its data", PacketMessage{padded(bytes({1, 2, 3, 4}), 10)},
         concat(Magic, bytes({5, 10, 0, 1, 2, 3, 4}))},
        {"message of the longest length without data", PacketMessage{std::vector<char>(65535)},
         concat(Magic, bytes({5, 0xFF, 0xFF}))},
        {"message with half a length", PacketMessage{std::vector<char>(1)}, concat(Magic, bytes({5, 1}))},
        {"message without length", PacketMessage{}, concat(Magic, bytes({5}))},
        {"ping cut short", PacketPing{0x030201}, concat(Magic, bytes({3, 1, 2, 3}))},
        {"ping response without ID", PacketPingResponse{0}, concat(Magic, bytes({4}))},
        {"connect identity cut short", PacketConnect{std::string("ab") + std::string(198, '\0')},
         concat(Magic, bytes({1, 200, 'a', 'b'}))},
        {"connect without length", PacketConnect{}, concat(Magic, bytes({1}))},
        {"fragment block cut short",
         PacketMessageFragment{0x0201, 0x06050403, 0x0A090807, padded(bytes({'z'}), 5)},
         concat(Magic, bytes({6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 0, 'z'}))},
        {"fragment header cut short", PacketMessageFragment{0x0201, 0x03, 0, {}},
         concat(Magic, bytes({6, 1, 2, 3}))},
        {"acknowledge list cut short", PacketMessageFragmentAcknowledge{0, {0x44332211, 0x6655, 0}},
         concat(Magic, bytes({7, 0, 0, 3, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}))},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.wire), c.packet);
    }
}

// What a receiver drops: an identity, a byte block or an index list that runs past the end of its
// datagram.
// Every whole packet, and every other cut-short field, passes.
TEST(PacketTest, FindsIdentitiesAndBlocksCutShortByTheirDatagram) {
    // A length that is itself missing or halved counts as cut short, even where decoding would
    // take it as zero.
    const std::vector<std::pair<const char*, std::vector<char>>> cutShort = {
        {"message of the longest length without data", concat(Magic, bytes({5, 0xFF, 0xFF}))},
        {"message one byte short", concat(Magic, bytes({5, 2, 0, 'a'}))},
        {"message with half a length", concat(Magic, bytes({5, 1}))},
        {"message without length", concat(Magic, bytes({5}))},
        {"connect identity cut short", concat(Magic, bytes({1, 200, 'a', 'b'}))},
        {"connect without length", concat(Magic, bytes({1}))},
        {"fragment block cut short", concat(Magic, bytes({6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 0, 'z'}))},
        {"fragment header cut short", concat(Magic, bytes({6, 1, 2, 3}))},
        {"acknowledge list cut short", concat(Magic, bytes({7, 0, 0, 3, 0, 1}))},
        {"acknowledge list of the longest length without indices",
         concat(Magic, bytes({7, 0, 0, 0xFF, 0xFF}))},
        {"acknowledge without length", concat(Magic, bytes({7, 0, 0, 3}))},
    };
    for (const auto& [name, datagram] : cutShort) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(hasCutShortBlock(datagram.data(), datagram.size()));
    }
    // False means only that no identity, block or list runs past the end, not that the datagram is
    // a packet: wrong magic and empty input give false as well. The ping lacks a byte but has no
    // length-prefixed field.
    std::vector<std::pair<std::string, std::vector<char>>> whole;
    for (const GoldenCase& c : goldenCases()) whole.emplace_back(c.name, c.wire);
    whole.emplace_back("longest message", encodePacket(PacketMessage{std::vector<char>(65535)}));
    whole.emplace_back("message with trailing bytes", concat(Magic, bytes({5, 1, 0, 'a', 'b'})));
    whole.emplace_back("ping cut short", concat(Magic, bytes({3, 1, 2, 3})));
    // 65535 indices of four bytes take 262140 bytes, more than a UDP datagram can carry; the check
    // works on memory alone.
    whole.emplace_back("longest acknowledge list",
                       encodePacket(PacketMessageFragmentAcknowledge{9, std::vector<unsigned>(65535, 1)}));
    whole.emplace_back("wrong magic", bytes({0x99, 0x90, 0x09, 0x01, 5, 0xFF, 0xFF}));
    whole.emplace_back("empty", std::vector<char>{});
    for (const auto& [name, datagram] : whole) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(hasCutShortBlock(datagram.data(), datagram.size()));
    }
}

TEST(PacketTest, ReaderIgnoresTrailingBytesAndLeavesInvalidInputUntouched) {
    EXPECT_EQ(decode(concat(Magic, bytes({3, 7, 0, 0, 0, 0xAA, 0xBB}))), Packet{PacketPing{7}});

    DataStream stream;
    const std::vector<char> wrongMagic = bytes({1, 2, 3, 4, 5, 6});
    stream.openMemory(wrongMagic.data(), wrongMagic.size());
    // The stream operator writes into an existing packet, so this one starts with a value that
    // must survive the wrong magic.
    Packet packet = PacketPing{42};
    stream >> packet;
    EXPECT_EQ(packet, Packet{PacketPing{42}});
}

}  // namespace
}  // namespace qor::net
