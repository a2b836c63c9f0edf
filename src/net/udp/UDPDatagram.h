#pragma once

#include <optional>
#include <vector>

#include "net/udp/Packet.h"

class Logger;

namespace qor::net {

// Encodes a packet as the bytes of one UDP datagram. A packet larger than a datagram can
// carry is not sent: the result is empty and a warning goes to `log`. A length that does
// not fit its prefix raises the data stream's list-size exception.
std::optional<std::vector<char>> encodeDatagram(const Packet& packet, Logger& log);

}  // namespace qor::net
