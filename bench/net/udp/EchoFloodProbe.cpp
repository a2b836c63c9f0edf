// Floods a running echo server (examples/echo) and measures what an honest client of it sees.
//
//   bench_net_udp_echo_flood_probe PORT SERVER_PID [SECONDS [FLOODERS [SIZE [RECONNECT [TERM_AT]]]]]
//
// FLOODERS peers (default 3) connect and send messages of SIZE bytes (default 60000) as fast as
// they can for SECONDS (default 15), resending their connect packet every 500 ms as a client
// does (so one that was dropped is back at once), or every RECONNECT datagrams when that is given
// and not 0. SIZE "cut" sends the 7 bytes 99 90 09 00 05 ff ff instead: a message declaring 65535
// bytes and holding none. One honest peer connects, answers pings and
// sends a small numbered message every 20 ms, timing each echo. Every second the server's
// resident memory (read from /proc/SERVER_PID/status) is printed; at the end the peak, the
// honest client's worst and median echo latency and its lost messages. The flood stops early
// when the server passes 4 GiB, so that a runaway server cannot take the machine. With TERM_AT
// (seconds into the flood, 0 for never) the server gets SIGTERM then, and the time until it has
// exited is printed; the flood goes on meanwhile, until the server has exited or SECONDS are over.
// Only 127.0.0.1 is ever sent to.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ProbePeer.h"
#include "net/udp/Packet.h"

namespace {

using Clock = std::chrono::steady_clock;
using qor::net::Packet;

constexpr double RunawayMiB = 4096;
constexpr auto HonestInterval = std::chrono::milliseconds(20);
constexpr auto ConnectInterval = std::chrono::milliseconds(500);
constexpr auto Grace = std::chrono::seconds(3);

using probe::Peer;

double residentMiB(int pid) { return probe::residentMiB(std::to_string(pid)); }

void flood(unsigned short port, const std::vector<char>& datagram, long reconnectEvery,
           const std::atomic<bool>& stop, std::atomic<long>& sent) {
    Peer peer(port);
    const std::vector<char> connect = qor::net::encodePacket(qor::net::PacketConnect{"flood"});
    auto nextConnect = Clock::now();
    for (long count = 0; !stop; ++count) {
        const bool connectDue =
            reconnectEvery > 0 ? count % reconnectEvery == 0 : Clock::now() >= nextConnect;
        if (connectDue) {
            peer.send(connect);
            nextConnect += ConnectInterval;
        }
        peer.send(datagram);
        ++sent;
    }
}

struct HonestResult {
    long sent = 0;
    long echoed = 0;
    std::vector<double> latenciesMs;
};

std::vector<char> numbered(std::uint32_t number) {
    std::vector<char> bytes(16, '.');
    std::memcpy(bytes.data(), &number, sizeof(number));
    return bytes;
}

void honest(unsigned short port, const std::atomic<bool>& stop, HonestResult& result) {
    Peer peer(port);
    peer.send(qor::net::PacketConnect{"honest"});
    std::map<std::uint32_t, Clock::time_point> pending;
    std::uint32_t number = 0;
    auto nextSend = Clock::now();
    auto endAt = Clock::time_point::max();
    while (Clock::now() < endAt) {
        if (stop && endAt == Clock::time_point::max()) endAt = Clock::now() + Grace;
        if (!stop && Clock::now() >= nextSend) {
            pending[number] = Clock::now();
            peer.send(qor::net::PacketMessage{numbered(number++)});
            ++result.sent;
            nextSend += HonestInterval;
        }
        const Packet packet = peer.receive(std::chrono::milliseconds(2));
        if (const auto* ping = std::get_if<qor::net::PacketPing>(&packet)) {
            peer.send(qor::net::PacketPingResponse{ping->pingID});
        } else if (const auto* echo = std::get_if<qor::net::PacketMessage>(&packet)) {
            std::uint32_t echoed = 0;
            if (echo->message.size() != 16) continue;
            std::memcpy(&echoed, echo->message.data(), sizeof(echoed));
            auto found = pending.find(echoed);
            if (found == pending.end()) continue;
            result.latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - found->second).count());
            pending.erase(found);
            ++result.echoed;
        }
    }
}

// Whether the process has ended: gone, or a zombie its parent has not yet reaped.
bool hasEnded(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("State:", 0) == 0) return line.find('Z') != std::string::npos;
    return true;
}

// Sends SIGTERM at the time and measures until the process has ended (at most 60 s).
void terminateAt(int pid, Clock::time_point at, double& secondsToExit) {
    std::this_thread::sleep_until(at);
    const auto sent = Clock::now();
    kill(pid, SIGTERM);
    while (!hasEnded(pid) && Clock::now() - sent < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    secondsToExit = std::chrono::duration<double>(Clock::now() - sent).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PORT SERVER_PID [SECONDS [FLOODERS [SIZE [RECONNECT [TERM_AT]]]]]\n",
                     argv[0]);
        return 2;
    }
    const auto port = static_cast<unsigned short>(std::stoi(argv[1]));
    const int pid = std::stoi(argv[2]);
    const int seconds = argc > 3 ? std::stoi(argv[3]) : 15;
    const int flooders = argc > 4 ? std::stoi(argv[4]) : 3;
    const std::string sizeArgument = argc > 5 ? argv[5] : "60000";
    const std::vector<char> datagram =
        sizeArgument == "cut" ? std::vector<char>{'\x99', '\x90', '\x09', '\x00', '\x05', '\xff', '\xff'}
                              : qor::net::encodePacket(qor::net::PacketMessage{
                                    std::vector<char>(std::stoul(sizeArgument), 'x')});
    const std::size_t size = datagram.size();
    const long reconnectEvery = argc > 6 ? std::stol(argv[6]) : 0;
    const int termAt = argc > 7 ? std::stoi(argv[7]) : 0;

    std::atomic<bool> stopFlood{false}, stopHonest{false};
    std::atomic<long> floodSent{0};
    HonestResult result;
    std::thread honestThread(honest, port, std::cref(stopHonest), std::ref(result));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double start = residentMiB(pid);
    std::vector<std::thread> floodThreads;
    for (int i = 0; i < flooders; ++i)
        floodThreads.emplace_back(flood, port, std::cref(datagram), reconnectEvery, std::cref(stopFlood),
                                  std::ref(floodSent));

    std::printf("RSS before flood: %.1f MiB\n", start);
    double peak = start;
    bool runaway = false;
    const auto begun = Clock::now();
    double secondsToExit = -1;
    std::thread terminator;
    if (termAt > 0)
        terminator =
            std::thread(terminateAt, pid, begun + std::chrono::seconds(termAt), std::ref(secondsToExit));
    for (int tenth = 1; tenth <= seconds * 10 && !runaway; ++tenth) {
        std::this_thread::sleep_until(begun + std::chrono::milliseconds(100 * tenth));
        const double now = residentMiB(pid);
        if (now < 0) break;
        peak = std::max(peak, now);
        runaway = now > RunawayMiB;
        if (tenth % 10 == 0 || runaway) std::printf("t=%5.1fs RSS %8.1f MiB\n", tenth / 10.0, now);
    }
    stopFlood = true;
    for (std::thread& thread : floodThreads) thread.join();
    if (terminator.joinable()) terminator.join();
    stopHonest = true;
    honestThread.join();
    const double settled = residentMiB(pid);
    peak = std::max(peak, settled);

    std::vector<double> latencies = result.latenciesMs;
    std::sort(latencies.begin(), latencies.end());
    const double worst = latencies.empty() ? 0 : latencies.back();
    const double median = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    std::printf("%s\n", runaway       ? "flood stopped early: server past 4 GiB"
                        : settled < 0 ? "flood stopped early: the server has exited"
                                      : "flood ran its full time");
    std::printf("flood datagrams sent: %ld (%.0f MiB)\n", floodSent.load(),
                static_cast<double>(floodSent.load()) * static_cast<double>(size) / (1024.0 * 1024.0));
    std::printf("RSS peak %.1f MiB, %.0f s after the flood %.1f MiB\n", peak,
                std::chrono::duration<double>(Grace).count(), settled);
    std::printf("honest: sent %ld, echoed %ld, lost %ld, latency median %.1f ms, worst %.1f ms\n",
                result.sent, result.echoed, result.sent - result.echoed, median, worst);
    if (termAt > 0)
        std::printf("SIGTERM at %d s into the flood: exited after %.3f s\n", termAt, secondsToExit);
    return 0;
}
