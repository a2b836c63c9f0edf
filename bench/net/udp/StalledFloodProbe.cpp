// Floods a UDP server of this process whose owner has stalled (nobody takes its events, as when
// a server script hangs in a tick) and reports the process's peak resident memory.
//
//   bench_net_udp_stalled_flood_probe [SECONDS [CASE]]
//
// Each case runs in a child process of its own, so that each has its own peak, for SECONDS
// (default 10):
//   cut-short   one socket sends 99 90 09 00 05 ff ff (a message declaring 65535 bytes, holding
//               none), a connect packet every 100 datagrams; nobody polls
//   empty       the same with 7-byte empty messages (99 90 09 00 05 00 00)
//   60k         the same with messages of 60000 bytes
//   echo        three sockets send the cut-short datagram while the owner polls and echoes every
//               message back, as the echo example does; the log lines the server writes at info
//               level and above are counted
// Throughout, one honest peer stays connected, answers pings and sends a numbered message every
// 20 ms. A stalled server is polled once the flood is over: the honest peer's messages must come
// out in order and it must still be connected; then it sends 20 more, which must all arrive.
// A flood stops early when the process passes 2 GiB. Only 127.0.0.1 is ever sent to.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ProbePeer.h"
#include "foundation/Logger.h"
#include "net/udp/UDPServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using probe::Peer;
using qor::net::Event;
using qor::net::Packet;

constexpr double RunawayMiB = 2048;
constexpr auto HonestInterval = std::chrono::milliseconds(20);
constexpr int ReconnectEvery = 100;
constexpr std::uint32_t AfterDrain = 20;

struct Case {
    const char* name;
    std::vector<char> datagram;
    int flooders;
    bool echo;
};

std::vector<char> header(std::vector<char> payload) {
    std::vector<char> bytes = {'\x99', '\x90', '\x09', '\x00', '\x05'};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

std::vector<Case> cases() {
    return {
        {"cut-short", header({'\xff', '\xff'}), 1, false},
        {"empty", header({'\0', '\0'}), 1, false},
        {"60k", qor::net::encodePacket(qor::net::PacketMessage{std::vector<char>(60000, 'x')}), 1, false},
        {"echo", header({'\xff', '\xff'}), 3, true},
    };
}

std::vector<char> numbered(std::uint32_t number) {
    std::vector<char> bytes(16, '.');
    std::memcpy(bytes.data(), &number, sizeof(number));
    return bytes;
}

std::uint32_t numberOf(const std::vector<char>& bytes) {
    std::uint32_t number = 0;
    if (bytes.size() == 16) std::memcpy(&number, bytes.data(), sizeof(number));
    return bytes.size() == 16 ? number : UINT32_MAX;
}

void flood(unsigned short port, const std::vector<char>& datagram, const std::atomic<bool>& stop,
           std::atomic<long>& sent) {
    Peer peer(port);
    const std::vector<char> connect = qor::net::encodePacket(qor::net::PacketConnect{"flood"});
    for (long count = 0; !stop; ++count) {
        if (count % ReconnectEvery == 0) peer.send(connect);
        peer.send(datagram);
        ++sent;
    }
}

// The honest peer: connected before the flood, sending until told to stop, answering pings,
// counting the echoes it gets back.
struct Honest {
    explicit Honest(unsigned short port) : peer(port) {}

    void run(const std::atomic<bool>& stop) {
        auto nextSend = Clock::now();
        while (!stop) {
            if (Clock::now() >= nextSend) {
                send();
                nextSend += HonestInterval;
            }
            serve(std::chrono::milliseconds(2));
        }
    }
    void send() { peer.send(qor::net::PacketMessage{numbered(sent++)}); }
    // Answers pings and counts echoes for the wait.
    void serve(std::chrono::milliseconds wait) {
        const Packet packet = peer.receive(wait);
        if (const auto* ping = std::get_if<qor::net::PacketPing>(&packet))
            peer.send(qor::net::PacketPingResponse{ping->pingID});
        else if (std::holds_alternative<qor::net::PacketMessage>(packet))
            ++echoed;
    }

    Peer peer;
    std::uint32_t sent = 0;
    long echoed = 0;
};

struct Delivered {
    long honestMessages = 0;
    bool honestInOrder = true;
    bool honestDisconnected = false;
    long floodMessages = 0;
    long floodConnects = 0;
    std::uint32_t lastHonest = 0;
    // Honest messages numbered from `laterFrom` on, which the peer sent once the queue was drained.
    std::uint32_t laterFrom = UINT32_MAX;
    std::uint32_t later = 0;
};

// Takes every queued event, echoing messages when asked to.
void drain(qor::net::UDPServer& server, int honestID, bool echo, Delivered& delivered) {
    Event event;
    while (server.pollEvent(event)) {
        const bool honest = event.clientID == honestID;
        if (event.type == Event::Type::Message) {
            if (echo) server.sendMessage(event.clientID, event.message, qor::net::MessageMode::Unreliable);
            if (!honest) {
                ++delivered.floodMessages;
                continue;
            }
            const std::uint32_t number = numberOf(event.message);
            if (delivered.honestMessages > 0 && number <= delivered.lastHonest)
                delivered.honestInOrder = false;
            delivered.lastHonest = number;
            ++delivered.honestMessages;
            if (number >= delivered.laterFrom) ++delivered.later;
        } else if (event.type == Event::Type::Connect && !honest) {
            ++delivered.floodConnects;
        } else if (event.type == Event::Type::Disconnect && honest) {
            delivered.honestDisconnected = true;
        }
    }
}

std::size_t countLines(const std::string& file) {
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

int runCase(const Case& c, int seconds) {
    const std::string logFile =
        (std::filesystem::temp_directory_path() / ("stalled-flood-" + std::to_string(getpid()) + ".log"))
            .string();
    Logger::setConsoleLoggingLevel(Logger::Level::off);
    Logger::setFileLoggingLevel(Logger::Level::info);
    Logger::setLogFileName(logFile);

    const double atStart = probe::residentMiB();
    Delivered delivered;
    std::atomic<bool> stopFlood{false}, stopHonest{false};
    std::atomic<long> floodSent{0};
    double peak = atStart;
    bool runaway = false;
    long honestSent = 0, honestEchoed = 0;
    {
        qor::net::UDPServer server(0);
        const unsigned short port = server.getLocalPort();
        Honest honest(port);
        honest.peer.send(qor::net::PacketConnect{"honest"});
        Event event;
        while (!server.pollEvent(event)) honest.serve(std::chrono::milliseconds(5));
        const int honestID = event.clientID;

        std::thread honestThread([&] { honest.run(stopHonest); });
        std::vector<std::thread> flooders;
        for (int i = 0; i < c.flooders; ++i)
            flooders.emplace_back(flood, port, std::cref(c.datagram), std::cref(stopFlood),
                                  std::ref(floodSent));
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        auto nextSample = Clock::now();
        while (Clock::now() < end && !runaway) {
            if (c.echo) drain(server, honestID, true, delivered);
            if (Clock::now() >= nextSample) {
                const double now = probe::residentMiB();
                peak = std::max(peak, now);
                runaway = now > RunawayMiB;
                nextSample += std::chrono::milliseconds(100);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(c.echo ? 1 : 20));
        }
        stopFlood = true;
        for (std::thread& thread : flooders) thread.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stopHonest = true;
        honestThread.join();
        peak = std::max(peak, probe::residentMiB());

        // The script runs again: everything queued is taken, then the honest peer goes on.
        drain(server, honestID, c.echo, delivered);
        delivered.laterFrom = honest.sent;
        for (std::uint32_t i = 0; i < AfterDrain; ++i) honest.send();
        const auto settle = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < settle && delivered.later < AfterDrain) {
            honest.serve(std::chrono::milliseconds(5));
            drain(server, honestID, c.echo, delivered);
        }
        const auto echoes = Clock::now() + std::chrono::milliseconds(500);
        while (c.echo && Clock::now() < echoes) honest.serve(std::chrono::milliseconds(5));
        std::printf("[%s] after the flood: %u of the honest peer's %u further messages arrived\n", c.name,
                    delivered.later, AfterDrain);
        honestSent = honest.sent;
        honestEchoed = honest.echoed;
    }
    Logger::flush();
    const std::size_t logLines = countLines(logFile);
    std::filesystem::remove(logFile);

    std::printf("[%s] %s; %d flooding socket(s) sent %ld datagrams of %zu bytes in %d s\n", c.name,
                runaway ? "STOPPED EARLY: past 2 GiB" : "ran its full time", c.flooders, floodSent.load(),
                c.datagram.size(), seconds);
    std::printf("[%s] RSS at start %.1f MiB, peak %.1f MiB (VmHWM %.1f MiB)\n", c.name, atStart, peak,
                probe::statusMiB("self", "VmHWM"));
    std::printf("[%s] delivered: %ld flood messages, %ld flood connects; log lines (info and above): %zu\n",
                c.name, delivered.floodMessages, delivered.floodConnects, logLines);
    std::printf("[%s] honest: sent %ld, delivered %ld, in order %s, disconnected %s", c.name, honestSent,
                delivered.honestMessages, delivered.honestInOrder ? "yes" : "NO",
                delivered.honestDisconnected ? "YES" : "no");
    if (c.echo) std::printf(", echoed %ld, lost %ld", honestEchoed, honestSent - honestEchoed);
    std::printf("\n\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::stoi(argv[1]) : 10;
    const std::string only = argc > 2 ? argv[2] : "";
    std::printf("load average: ");
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    for (const Case& c : cases()) {
        if (!only.empty() && only != c.name) continue;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const int result = runCase(c, seconds);
            std::fflush(stdout);
            std::_Exit(result);
        }
        int status = 0;
        waitpid(child, &status, 0);
    }
    return 0;
}
