#include <benchmark/benchmark.h>

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "game/ServerGame.h"
#include "game/support/FakeGame.h"
#include "net/udp/Packet.h"

// The resident memory a dedicated server's game gains while one peer floods it with messages
// and its script has stalled (it never set an event function, so the ticks skip it and nobody
// takes the network events).

namespace {

constexpr unsigned short Port = 47311;
constexpr std::size_t MessageSize = 60000;
constexpr int Messages = 2000;  // about 114 MiB offered

double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_FloodedStalledServer(benchmark::State& state) {
    for (auto _ : state) {
        gametest::FakeGame host;
        host.writeScript("init",
                         "bridge.network.server.hostUDP(" + std::to_string(Port) + ")\nreturn true\n");
        auto game = std::make_unique<qor::ServerGame>(host.getConfig(), host.getResources());
        game->reset();
        game->tick();

        sf::UdpSocket flooder;
        const auto send = [&](const qor::net::Packet& packet) {
            const std::vector<char> bytes = qor::net::encodePacket(packet);
            flooder.send(bytes.data(), bytes.size(), sf::IpAddress::LocalHost, Port);
        };
        send(qor::net::PacketConnect{"flood"});
        const double before = residentMiB();
        const qor::net::PacketMessage message{std::vector<char>(MessageSize, 'x')};
        for (int i = 0; i < Messages; ++i) {
            send(message);
            // Paced so that the server reads every datagram rather than the socket dropping them.
            if (i % 5 == 4) {
                game->tick();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        game->tick();
        state.counters["rss_growth_MiB"] = residentMiB() - before;
        state.counters["offered_MiB"] = Messages * MessageSize / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_FloodedStalledServer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
