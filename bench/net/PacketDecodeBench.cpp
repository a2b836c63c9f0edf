// The packet reader on one datagram: a whole message, and short datagrams whose length
// fields declare the longest payloads (what a stranger can make the server decode).
#include <benchmark/benchmark.h>

#include <vector>

#include "net/udp/Packet.h"

namespace {

const std::vector<char> Header = {'\x99', '\x90', '\x09', '\x00'};

std::vector<char> datagram(char type, const std::vector<char>& payload) {
    std::vector<char> bytes = Header;
    bytes.push_back(type);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

void decode(benchmark::State& state, const std::vector<char>& bytes) {
    for (auto _ : state) benchmark::DoNotOptimize(qor::net::decodePacket(bytes.data(), bytes.size()));
}

void DecodeMessage64(benchmark::State& state) {
    decode(state, qor::net::encodePacket(qor::net::PacketMessage{std::vector<char>(64, 'm')}));
}

void DecodeMessageCutShort(benchmark::State& state) { decode(state, datagram(5, {'\xff', '\xff'})); }

void DecodeAcknowledgeCutShort(benchmark::State& state) {
    decode(state, datagram(7, {0, 0, '\xff', '\xff'}));
}

}  // namespace

BENCHMARK(DecodeMessage64);
BENCHMARK(DecodeMessageCutShort);
BENCHMARK(DecodeAcknowledgeCutShort);
