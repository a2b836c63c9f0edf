// The UDP transport against ENet (unreliable, sequenced packets) on loopback: round trips
// per second and messages per second, both run side by side in one program.
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <SFML/Network/IpAddress.hpp>
#include <SFML/System/Clock.hpp>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "net/udp/UDPClient.h"
#include "net/udp/UDPServer.h"

namespace {

using qor::net::Event;
using qor::net::MessageMode;

// Unreliable packets are not sent again, so a wait needs an end: a message not seen within this
// time is treated as lost.
const sf::Time LossWait = sf::milliseconds(500);
// Messages sent before the receiver is waited for, which bounds how many are under way at once.
constexpr int Batch = 32;

// Polls without sleeping, so that no wake-up delay enters the timings. The poll runs at least
// once, and the clock is read only after a failed poll; false means the wait ran out.
template <typename Poll>
bool spinUntil(Poll poll, sf::Time wait = LossWait) {
    sf::Clock clock;
    while (!poll()) {
        if (clock.getElapsedTime() > wait) return false;
    }
    return true;
}

// Our client and server, connected.
struct UdpPair {
    // The order of these members matters: the client's initialiser reads the server's port, so the
    // server must be built first. Port 0 lets the system choose a free one, so runs do not clash
    // over a fixed number.
    qor::net::UDPServer server{0};
    qor::net::UDPClient client{sf::IpAddress::LocalHost, server.getLocalPort(), "bench"};
    int clientID = -1;

    UdpPair() {
        Event event;
        // Connecting is finished only when both sides know of it: the server's event supplies the
        // ID needed for replies, and the client's own status has to change as well.
        const bool connected = spinUntil(
            [&] {
                if (server.pollEvent(event) && event.type == Event::Type::Connect) clientID = event.clientID;
                return clientID >= 0 && client.getStatus() == qor::net::Status::Connected;
            },
            sf::seconds(5));
        // Discards the events that connecting left in the client's queue, so a benchmark does not
        // start by reading them.
        while (client.pollEvent(event)) {
        }
        if (!connected) throw std::runtime_error("UDP transport did not connect");
    }

    // Takes at most one event. An event of another type is consumed and answered with false, so
    // callers have to keep polling rather than take false to mean an empty queue.
    bool serverReceive(Event& event) { return server.pollEvent(event) && event.type == Event::Type::Message; }
    bool clientReceive(Event& event) { return client.pollEvent(event) && event.type == Event::Type::Message; }
};

void UdpRoundTrip(benchmark::State& state) {
    UdpPair pair;
    const std::vector<char> payload(static_cast<std::size_t>(state.range(0)), 'p');
    Event event;
    for (auto _ : state) {
        pair.client.sendMessage(payload, MessageMode::Unreliable);
        // A loss ends the benchmark with an error, since going on would mix a wait of half a
        // second into the round-trip times.
        if (!spinUntil([&] { return pair.serverReceive(event); })) {
            state.SkipWithError("message lost");
            break;
        }
        // The received bytes are moved into the reply, not copied. That is fine because the next
        // message received refills the event, while the client's payload stays intact for every
        // iteration.
        pair.server.sendMessage(pair.clientID, std::move(event.message), MessageMode::Unreliable);
        if (!spinUntil([&] { return pair.clientReceive(event); })) {
            state.SkipWithError("reply lost");
            break;
        }
    }
    // A rate counter is divided by the elapsed time, which is wall-clock time because the
    // registration asks for UseRealTime.
    state.counters["round_trips_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void UdpMessages(benchmark::State& state) {
    UdpPair pair;
    const std::vector<char> payload(static_cast<std::size_t>(state.range(0)), 'p');
    Event event;
    std::int64_t delivered = 0;
    std::int64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i) pair.client.sendMessage(payload, MessageMode::Unreliable);
        sent += Batch;
        int received = 0;
        // The result of the spin is ignored on purpose: a missing message is counted, not treated
        // as an error. If 31 of 32 arrive, the wait runs out, delivered grows by 31 and the lost
        // counter ends one higher.
        spinUntil([&] {
            while (pair.serverReceive(event)) ++received;
            return received == Batch;
        });
        delivered += received;
    }
    state.SetItemsProcessed(delivered);
    state.SetBytesProcessed(delivered * state.range(0));
    state.counters["lost"] = double(sent - delivered);
}

// ENet hosts for the same exchange, serviced on the benchmark's thread, the way ENet is
// meant to be driven.
struct EnetPair {
    // Each peer belongs to the host that talks through it: toServer to the client host, toClient
    // to the server host. Destroying a host releases its peers, so the peers are never freed on
    // their own.
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* toServer = nullptr;
    ENetPeer* toClient = nullptr;

    EnetPair() {
        // The static makes the library initialise once per process, however many pairs the
        // benchmarks create, and remembers the outcome for later ones.
        static const bool initialised = enet_initialize() == 0;
        if (!initialised) throw std::runtime_error("ENet did not initialise");
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = 0;
        // One peer, one channel and no bandwidth limits. The address asks for port 0, so the port
        // really bound is read back from the host before the client connects.
        server = enet_host_create(&address, 1, 1, 0, 0);
        client = enet_host_create(nullptr, 1, 1, 0, 0);
        if (!server || !client) throw std::runtime_error("ENet host not created");
        address.port = server->address.port;
        // This only starts the handshake; nothing completes until both hosts are serviced in the
        // loop below.
        toServer = enet_host_connect(client, &address, 1, 0);
        ENetEvent event;
        const bool connected = spinUntil(
            [&] {
                // ENet does its work inside service calls, so one thread has to serve the two
                // hosts in turn. The client's events are thrown away because its progress is read
                // from the peer's state.
                while (enet_host_service(client, &event, 0) > 0) {
                }
                while (enet_host_service(server, &event, 0) > 0) {
                    if (event.type == ENET_EVENT_TYPE_CONNECT) toClient = event.peer;
                }
                return toClient && toServer->state == ENET_PEER_STATE_CONNECTED;
            },
            sf::seconds(5));
        if (!connected) throw std::runtime_error("ENet did not connect");
    }

    ~EnetPair() {
        enet_host_destroy(client);
        enet_host_destroy(server);
    }

    // Flags of 0 make the packet unreliable but sequenced, and make ENet copy the data, so the
    // caller may reuse or free its buffer at once. The flush sends now instead of at the next
    // service call.
    static void send(ENetPeer* peer, ENetHost* host, const void* data, std::size_t size) {
        enet_peer_send(peer, 0, enet_packet_create(data, size, 0));
        enet_host_flush(host);
    }

    // Services the host once; answers the size of a received packet, or -1.
    static long receive(ENetHost* host, std::vector<char>& into) {
        ENetEvent event;
        // A timeout of 0 never blocks. Events other than a received packet also answer -1, while
        // an empty packet answers 0, which is why callers test for >= 0.
        if (enet_host_service(host, &event, 0) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) return -1;
        // The receiver owns the packet, so its bytes are copied out before it is destroyed.
        into.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        return static_cast<long>(into.size());
    }
};

void EnetRoundTrip(benchmark::State& state) {
    EnetPair pair;
    const std::vector<char> payload(static_cast<std::size_t>(state.range(0)), 'p');
    std::vector<char> buffer;
    for (auto _ : state) {
        EnetPair::send(pair.toServer, pair.client, payload.data(), payload.size());
        if (!spinUntil([&] { return EnetPair::receive(pair.server, buffer) >= 0; })) {
            state.SkipWithError("message lost");
            break;
        }
        EnetPair::send(pair.toClient, pair.server, buffer.data(), buffer.size());
        if (!spinUntil([&] { return EnetPair::receive(pair.client, buffer) >= 0; })) {
            state.SkipWithError("reply lost");
            break;
        }
    }
    state.counters["round_trips_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// ENet with its server host on a thread of its own that echoes every packet: the same
// hand-over between threads that the UDP transport's socket threads make.
void EnetThreadedRoundTrip(benchmark::State& state) {
    // Declared before the thread that uses it, and the thread is joined before the function
    // returns, so the hosts outlive their use.
    EnetPair pair;
    std::atomic<bool> running{true};
    // An ENet host must not be used by two threads at once. Until the join, only this thread
    // touches the server host, and the benchmark's thread keeps to the client host and its peer.
    std::thread echo([&] {
        ENetEvent event;
        while (running) {
            // Waits up to 1 ms for a packet, so an idle thread sleeps but still notices soon that
            // running has been cleared.
            if (enet_host_service(pair.server, &event, 1) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            // send copies the data into a new packet, so the received one can be destroyed
            // straight afterwards.
            EnetPair::send(event.peer, pair.server, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
        }
    });
    const std::vector<char> payload(static_cast<std::size_t>(state.range(0)), 'p');
    std::vector<char> buffer;
    for (auto _ : state) {
        EnetPair::send(pair.toServer, pair.client, payload.data(), payload.size());
        if (!spinUntil([&] { return EnetPair::receive(pair.client, buffer) >= 0; })) {
            state.SkipWithError("reply lost");
            break;
        }
    }
    running = false;
    echo.join();
    state.counters["round_trips_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void EnetMessages(benchmark::State& state) {
    EnetPair pair;
    const std::vector<char> payload(static_cast<std::size_t>(state.range(0)), 'p');
    std::vector<char> buffer;
    std::int64_t delivered = 0;
    std::int64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            enet_peer_send(pair.toServer, 0, enet_packet_create(payload.data(), payload.size(), 0));
        // The whole batch is queued first and flushed once, which lets ENet pack several small
        // messages into one datagram.
        enet_host_flush(pair.client);
        sent += Batch;
        int received = 0;
        spinUntil([&] {
            while (EnetPair::receive(pair.server, buffer) >= 0) ++received;
            return received == Batch;
        });
        delivered += received;
        // Keep the client's side of the protocol serviced (acknowledgements, pings).
        while (EnetPair::receive(pair.client, buffer) >= 0) {
        }
    }
    state.SetItemsProcessed(delivered);
    state.SetBytesProcessed(delivered * state.range(0));
    state.counters["lost"] = double(sent - delivered);
}

// The same batches with ENet's server host on a thread of its own, counting what it
// receives: the hand-over between threads that the UDP transport's server thread makes.
void EnetThreadedMessages(benchmark::State& state) {
    EnetPair pair;
    std::atomic<bool> running{true};
    // Written by the server thread and read by the benchmark's thread while both run, hence
    // atomic.
    std::atomic<std::int64_t> received{0};
    std::thread server([&] {
        ENetEvent event;
        while (running) {
            if (enet_host_service(pair.server, &event, 1) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            enet_packet_destroy(event.packet);
            received.fetch_add(1);
        }
    });
    const std::vector<char> payload(static_cast<std::size_t>(state.range(0)), 'p');
    std::vector<char> buffer;
    std::int64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            enet_peer_send(pair.toServer, 0, enet_packet_create(payload.data(), payload.size(), 0));
        enet_host_flush(pair.client);
        sent += Batch;
        // Both numbers are running totals over all batches, so a packet that arrives after its own
        // batch's wait still counts.
        spinUntil([&] { return received.load() >= sent; });
        while (EnetPair::receive(pair.client, buffer) >= 0) {
        }
    }
    // The join comes before the totals are read, so the count can no longer change between the
    // three figures below.
    running = false;
    server.join();
    state.SetItemsProcessed(received.load());
    state.SetBytesProcessed(received.load() * state.range(0));
    state.counters["lost"] = double(sent - received.load());
}

}  // namespace

// Wall-clock time is needed because the work is shared with other threads and spent partly in the
// network stack, which the CPU time of the benchmark's thread would not show in full.
BENCHMARK(UdpRoundTrip)->Arg(64)->UseRealTime();
BENCHMARK(EnetRoundTrip)->Arg(64)->UseRealTime();
BENCHMARK(EnetThreadedRoundTrip)->Arg(64)->UseRealTime();
// The two arguments are payload sizes in bytes: with small messages the cost per message
// dominates, with large ones the copying of bytes weighs more.
BENCHMARK(UdpMessages)->Arg(64)->Arg(1200)->UseRealTime();
BENCHMARK(EnetMessages)->Arg(64)->Arg(1200)->UseRealTime();
BENCHMARK(EnetThreadedMessages)->Arg(64)->Arg(1200)->UseRealTime();
