#pragma once

// What the flood probes share: a bare UDP socket on 127.0.0.1 talking to one port there, and
// the resident memory of a process.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "net/udp/Packet.h"

namespace probe {

// A line of /proc/PID/status ("VmRSS", "VmHWM") in MiB; -1 when it cannot be read.
inline double statusMiB(const std::string& pid, const std::string& field) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return -1;
}

inline double residentMiB(const std::string& pid = "self") { return statusMiB(pid, "VmRSS"); }

class Peer {
public:
    explicit Peer(unsigned short serverPort) : handle(socket(AF_INET, SOCK_DGRAM, 0)) {
        server.sin_family = AF_INET;
        server.sin_port = htons(serverPort);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int buffer = 4 * 1024 * 1024;
        setsockopt(handle, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer() { close(handle); }

    void send(const std::vector<char>& bytes) const {
        sendto(handle, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&server),
               sizeof(server));
    }
    void send(const qor::net::Packet& packet) const { send(qor::net::encodePacket(packet)); }

    // The next packet from anywhere, or PacketInvalid when none arrives within the wait.
    qor::net::Packet receive(std::chrono::milliseconds wait) {
        pollfd ready{handle, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return qor::net::PacketInvalid{};
        const ssize_t size = recv(handle, buffer.data(), buffer.size(), 0);
        if (size <= 0) return qor::net::PacketInvalid{};
        return qor::net::decodePacket(buffer.data(), static_cast<std::size_t>(size));
    }

private:
    int handle;
    sockaddr_in server{};
    std::vector<char> buffer = std::vector<char>(65536);
};

}  // namespace probe
