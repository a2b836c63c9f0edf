// Sweeps a running echo server (examples/echo) with cut-short connect requests from many loopback
// addresses, as a peer that forges its source address would, and measures what it costs the
// server and an honest client of it.
//
//   bench_net_udp_address_sweep_probe PORT SERVER_PID [ADDRESSES [ROUNDS [DATAGRAM]]]
//
// Each round sends one datagram from each of ADDRESSES addresses (default 15000: 127.10.0.1
// and on), each from a socket of its own bound to that address. DATAGRAM "cut" (the default) is
// the 7 bytes 99 90 09 00 01 ff 61, a connect request declaring a 255-byte identity and holding
// one byte; "connect" is a whole connect request. ROUNDS defaults to 20. Meanwhile one honest
// peer (on 127.0.0.1) sends a small numbered message every 20 ms and counts its echoes. At the
// end: the sweep's time, the server's CPU seconds during it (from /proc/SERVER_PID/stat) and the
// honest peer's echoes. Only 127.0.0.0/8 is ever sent from and to.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ProbePeer.h"
#include "net/udp/Packet.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto HonestInterval = std::chrono::milliseconds(20);
constexpr auto Grace = std::chrono::seconds(2);

// User and system CPU seconds of the process so far.
double cpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    if (values.size() < 13) return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (std::stod(values[11]) + std::stod(values[12])) / ticks;
}

// Sends the datagram from a fresh socket bound to the address.
void sendFrom(std::uint32_t address, unsigned short port, const std::vector<char>& datagram) {
    const int handle = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(address);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0)
        sendto(handle, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&server),
               sizeof(server));
    close(handle);
}

struct Honest {
    long sent = 0;
    long echoed = 0;
};

void honest(unsigned short port, const std::atomic<bool>& stop, Honest& result) {
    probe::Peer peer(port);
    peer.send(qor::net::PacketConnect{"honest"});
    auto nextSend = Clock::now();
    auto endAt = Clock::time_point::max();
    while (Clock::now() < endAt) {
        if (stop && endAt == Clock::time_point::max()) endAt = Clock::now() + Grace;
        if (!stop && Clock::now() >= nextSend) {
            peer.send(qor::net::PacketMessage{std::vector<char>(16, 'h')});
            ++result.sent;
            nextSend += HonestInterval;
        }
        const qor::net::Packet packet = peer.receive(std::chrono::milliseconds(2));
        if (const auto* ping = std::get_if<qor::net::PacketPing>(&packet))
            peer.send(qor::net::PacketPingResponse{ping->pingID});
        else if (std::holds_alternative<qor::net::PacketMessage>(packet))
            ++result.echoed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PORT SERVER_PID [ADDRESSES [ROUNDS [cut|connect]]]\n", argv[0]);
        return 2;
    }
    const auto port = static_cast<unsigned short>(std::stoi(argv[1]));
    const int pid = std::stoi(argv[2]);
    const std::uint32_t addresses = argc > 3 ? static_cast<std::uint32_t>(std::stoul(argv[3])) : 15000;
    const int rounds = argc > 4 ? std::stoi(argv[4]) : 20;
    const std::string kind = argc > 5 ? argv[5] : "cut";
    const std::vector<char> datagram =
        kind == "connect" ? qor::net::encodePacket(qor::net::PacketConnect{"sweep"})
                          : std::vector<char>{'\x99', '\x90', '\x09', '\x00', 1, '\xff', 'a'};
    constexpr std::uint32_t First = (127u << 24) | (10u << 16) | 1u;

    std::atomic<bool> stop{false};
    Honest result;
    std::thread honestThread(honest, port, std::cref(stop), std::ref(result));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpuBefore = cpuSeconds(pid);
    const auto begun = Clock::now();
    for (int round = 0; round < rounds; ++round)
        for (std::uint32_t i = 0; i < addresses; ++i) sendFrom(First + i, port, datagram);
    const double sweepSeconds = std::chrono::duration<double>(Clock::now() - begun).count();
    stop = true;
    honestThread.join();
    const double cpuAfter = cpuSeconds(pid);

    std::printf("sweep: %u addresses x %d rounds of %s datagrams (%zu bytes) in %.1f s\n", addresses, rounds,
                kind.c_str(), datagram.size(), sweepSeconds);
    std::printf("server CPU during the sweep and %.0f s after: %.2f s\n",
                std::chrono::duration<double>(Grace).count(), cpuAfter - cpuBefore);
    std::printf("honest: sent %ld, echoed %ld\n", result.sent, result.echoed);
    return 0;
}
