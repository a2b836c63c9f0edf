#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UdpTestHelpers.h"
#include "foundation/FakeTimeSource.h"
#include "net/udp/AddressThrottle.h"
#include "net/udp/UDPServer.h"

namespace qor::net {
namespace {

using test::connectPeer;
using test::LogCapture;
using test::RawPeer;
using test::syncWithServer;

// A connect request whose identity runs past its datagram: 7 bytes declaring 255.
const std::vector<char> CutShortConnect = {'\x99', '\x90', '\x09', '\x00', 1, '\xff', 'a'};

// A server on a fake clock, with one connected peer (client 0) to sync with.
class UDPServerWarningTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(connectPeer(server, probe, "probe"), 0); }

    FakeTimeSource clock;
    UDPServer server{0, clock};
    const unsigned short port = server.getLocalPort();
    RawPeer probe;
};

// Cut-short datagrams from many addresses (forged ones, say) are logged a few times a minute in
// all, not once per address; the first drop of the next minute brings one line that counts the
// ones held back.
TEST_F(UDPServerWarningTest, DropsFromManyAddressesAreLoggedAFewTimesAMinuteInAll) {
    LogCapture capture{{"UDPServer"}};
    constexpr int Addresses = 40;
    std::vector<std::unique_ptr<RawPeer>> senders;
    for (int i = 0; i < Addresses; ++i) {
        senders.push_back(
            std::make_unique<RawPeer>(sf::IpAddress(127, 10, 0, static_cast<std::uint8_t>(i + 1))));
        senders.back()->sendBytes(CutShortConnect, port);
    }
    ASSERT_TRUE(syncWithServer(port, probe));
    const auto dropLines = [&] {
        return capture.startingWith(Logger::Level::warning, "Dropping a datagram").size();
    };
    EXPECT_EQ(dropLines(), AddressThrottle::Budget);
    EXPECT_TRUE(capture.startingWith(Logger::Level::warning, "Held back").empty());

    // A word from the probe, so that it does not time out while time moves on.
    for (int step = 0; step < 3; ++step) {
        clock.advance(sf::seconds(20));
        ASSERT_TRUE(syncWithServer(port, probe));
    }
    senders.front()->sendBytes(CutShortConnect, port);
    ASSERT_TRUE(syncWithServer(port, probe));
    EXPECT_EQ(capture.startingWith(Logger::Level::warning, "Held back").size(), 1u);
    EXPECT_TRUE(
        capture.contains("Held back " + std::to_string(Addresses - AddressThrottle::Budget) +
                         " more warnings about datagrams cut short (at most 10 are logged a minute)"));
    EXPECT_EQ(dropLines(), AddressThrottle::Budget + 1);
}

// Peers of one address that each get disconnected for sending past their bound are logged once
// a minute for the address, however many of them there are.
TEST_F(UDPServerWarningTest, DisconnectsForSendingPastTheBoundAreLoggedOnceAMinutePerAddress) {
    LogCapture capture{{"Connection"}};
    constexpr std::size_t Size = 60000;
    constexpr std::size_t Fitting = EventQueue::MaxUndeliveredBytes / Size;
    constexpr int Flooders = 3;
    std::vector<std::unique_ptr<RawPeer>> flooders;
    for (int i = 0; i < Flooders; ++i) {
        flooders.push_back(std::make_unique<RawPeer>());
        RawPeer& flooder = *flooders.back();
        flooder.send(PacketConnect{"flooder"}, port);
        ASSERT_TRUE(flooder.receiveNext<PacketConnect>());
        for (std::size_t sent = 0; sent <= Fitting; ++sent) {
            flooder.send(PacketMessage{std::vector<char>(Size, 'x')}, port);
            if (sent % 10 == 9) {
                ASSERT_TRUE(syncWithServer(port, probe)) << i << " " << sent;
            }
        }
        ASSERT_TRUE(syncWithServer(port, probe));
    }
    EXPECT_TRUE(test::waitUntil([&] { return server.getConnectedClients() == std::vector<int>{0}; }));
    EXPECT_EQ(capture.startingWith(Logger::Level::warning, "Disconnecting client").size(), 1u);
    EXPECT_TRUE(capture.contains(
        "Disconnecting client 1: it sent more than 65536 messages or 8388608 bytes that were not yet "
        "taken"));
}

// A connected peer's acknowledgement whose index list runs past its datagram is dropped like
// any other datagram cut short, instead of being read as a list of its declared length.
TEST_F(UDPServerWarningTest, AnAcknowledgementCutShortIsDroppedAsInvalid) {
    LogCapture capture{{"UDPServer"}};
    probe.sendBytes({'\x99', '\x90', '\x09', '\x00', 7, 0, 0, '\xff', '\xff'}, port);
    ASSERT_TRUE(syncWithServer(port, probe));
    EXPECT_TRUE(
        capture.contains("Dropping a datagram of 9 bytes from 127.0.0.1:" + std::to_string(probe.getPort()) +
                         ": its packet type 7 declares more bytes than it holds (logged once a minute "
                         "per address)"));
    EXPECT_TRUE(server.isClientConnected(0));
}

}  // namespace
}  // namespace qor::net
