#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "net/udp/Event.h"

namespace qor::net {

// The events of one transport, added by its socket thread and taken by the main thread.
// Its own lock is held only to add or take one event, so polling never waits for the
// socket thread's handling of a batch, and an empty queue is polled without any lock.
//
// What the queue holds undelivered is bounded, so that peers cannot grow it while nobody polls
// it: per connection (one client ID), and for the whole queue, every connection together, ended
// ones included, so that a peer that reconnects gains no new room. A message event past either
// bound is refused; other events always go in.
class EventQueue {
public:
    static constexpr std::size_t MaxUndeliveredMessages = 65536;
    static constexpr std::size_t MaxUndeliveredBytes = 8 * 1024 * 1024;
    // The whole queue: events of every kind, and message bytes.
    static constexpr std::size_t MaxQueuedEvents = 262144;
    static constexpr std::size_t MaxQueuedBytes = 64 * 1024 * 1024;

    enum class Admission {
        Queued,
        // Refused: the message would take its connection past a bound.
        OverConnectionBound,
        // Refused: the message would take the whole queue past a bound.
        OverQueueBound,
    };

    Admission push(Event event);
    // Moves the oldest event into `event`; false (and `event` untouched) when none is queued.
    bool poll(Event& event);
    bool empty() const { return !queued.load(); }
    // Whether the queue holds fewer events than its bound, so that the events of one more
    // connection may go in.
    bool hasRoom();

private:
    struct Held {
        std::size_t messages = 0;
        std::size_t bytes = 0;
    };

    Admission admit(const Event& event);

    std::mutex mutex;
    std::deque<Event> events;
    std::unordered_map<int, Held> held;
    std::size_t totalBytes = 0;
    std::atomic<bool> queued{false};
};

}  // namespace qor::net
