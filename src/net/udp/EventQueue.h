#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "net/udp/Event.h"

namespace qor::net {

// The events of one transport, added by its socket thread and taken by the main thread.
// Its own lock is held only to add or take one event, so polling never waits for the
// socket thread's handling of a batch, and an empty queue is polled without any lock.
//
// What the queue holds undelivered is bounded, so that peers cannot grow it while nobody polls
// it. Each event is counted against its sender, the remote end it came from (for a server, the
// client's address and port), whichever of that sender's connections it came through, ended
// ones included: a peer that connects again from the same address and port gains no new room.
// The whole queue, every sender together, is bounded too, against many senders. A message event
// past either bound is refused; other events always go in. A sender whose message was refused
// for its own bound, or that holds as many events as it may hold messages, is not to be taken on
// as a new connection until some of what it holds has been taken.
//
// Polling can be held to ticks: once a tick has begun, poll answers only the events that were
// queued when it began, and no more than a fixed number of them, so that peers sending as fast as
// the main thread takes cannot keep one tick polling for as long as they send, nor for as long as
// a full queue takes to empty. The rest waits for the following ticks, in order.
class EventQueue {
public:
    // One sender.
    static constexpr std::size_t MaxUndeliveredMessages = 65536;
    static constexpr std::size_t MaxUndeliveredBytes = 8 * 1024 * 1024;
    // The whole queue: events of every kind, and message bytes.
    static constexpr std::size_t MaxQueuedEvents = 262144;
    static constexpr std::size_t MaxQueuedBytes = 64 * 1024 * 1024;
    // The largest message one datagram carries (its length prefix is two bytes).
    static constexpr std::size_t LargestMessage = 65535;
    // The most events one tick takes: at 60 ticks a second, some 245,000 events a second.
    static constexpr std::size_t MaxEventsPerTick = 4096;

    // Who an event is counted against.
    using Sender = std::uint64_t;

    enum class Admission {
        Queued,
        // Refused: the message would take its sender past a bound.
        OverConnectionBound,
        // Refused: the message would take the whole queue past a bound.
        OverQueueBound,
    };

    Admission push(Event event, Sender sender);
    // Moves the oldest event into `event`; false (and `event` untouched) when none is queued, or
    // when the current tick has taken all it may (see beginTick).
    bool poll(Event& event);
    // A new tick begins: poll answers the events queued now, at most MaxEventsPerTick of them;
    // the others, and those that come later, wait for the next ticks. Before the first tick, poll
    // answers every event.
    void beginTick();
    bool empty() const { return !queued.load(); }
    // Whether a new connection of the sender may be taken on: the queue holds fewer events than
    // its bound and has room for a message of the largest size, and the sender has room (see above).
    bool admitsConnectionFrom(Sender sender);

private:
    struct Held {
        // Events of every kind.
        std::size_t events = 0;
        std::size_t messages = 0;
        std::size_t bytes = 0;
        // A message was refused for the sender's bound, and none of its messages has been taken since.
        bool cutOff = false;
    };
    struct Queued {
        Event event;
        Sender sender;
    };

    Admission admit(const Event& event, Sender sender);
    void release(const Event& event, Sender sender);

    std::mutex mutex;
    std::deque<Queued> queue;
    std::unordered_map<Sender, Held> held;
    std::size_t totalBytes = 0;
    // How many of the queued events the current tick may still take; none before the first tick.
    std::optional<std::size_t> pollableThisTick;
    std::atomic<bool> queued{false};
};

}  // namespace qor::net
