#pragma once

#include <string>
#include <vector>

#include "net/steam/SteamFixture.h"
#include "net/udp/Event.h"
#include "net/udp/Packet.h"
#include "steam/SteamCallbacks.h"

namespace steamtest {

// A running Steam API, with helpers for the packets and events of the lobby transports.
class LobbyTest : public SteamAPITest {
protected:
    LobbyTest() : api(start()) {}

    static std::vector<char> bytes(std::initializer_list<int> values) {
        std::vector<char> result;
        for (int value : values) result.push_back(static_cast<char>(value));
        return result;
    }
    static std::vector<char> text(const std::string& value) { return {value.begin(), value.end()}; }

    // What the puppet received from the local user, decoded, oldest first.
    std::vector<qor::net::Packet> packetsTo(std::uint64_t puppet) {
        std::vector<qor::net::Packet> packets;
        while (auto packet = sim().puppetReadP2P(puppet))
            packets.push_back(qor::net::decodePacket(packet->second.data(), packet->second.size()));
        return packets;
    }
    void puppetSends(std::uint64_t puppet, const qor::net::Packet& packet) {
        sim().puppetSendP2P(puppet, Local, qor::net::encodePacket(packet));
    }

    // The puppet accepts the relay connection that reached it last; answers its end.
    qor::steam::port::ConnectionHandle puppetAcceptsRelay(std::uint64_t puppet) {
        namespace port = qor::steam::port;
        port::ConnectionHandle end = 0;
        for (const auto& record : sim().takeCallbacks(puppet))
            if (const auto* report = std::get_if<port::SteamNetConnectionStatusChangedCallback_t>(&record))
                if (report->oldState == port::ConnectionState::None) end = report->connection;
        EXPECT_EQ(sim().puppetAccept(puppet, end), port::NetResult::OK);
        api->runCallbacks();
        return end;
    }

    // Every event of a source with pollEvent, as "type/client/reason[/text]".
    template <typename Source>
    static std::vector<std::string> drain(Source& source) {
        std::vector<std::string> lines;
        qor::net::Event event;
        while (source.pollEvent(event)) lines.push_back(describe(event));
        return lines;
    }
    static std::string describe(const qor::net::Event& event) {
        std::string line = std::to_string(static_cast<int>(event.type)) + "/" +
                           std::to_string(event.clientID) + "/" +
                           std::to_string(static_cast<int>(event.disconnectType));
        if (!event.message.empty()) line += "/" + std::string(event.message.begin(), event.message.end());
        return line;
    }

    std::unique_ptr<qor::steam::SteamAPI> api;
};

}  // namespace steamtest
