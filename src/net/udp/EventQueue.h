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
// What one connection (one client ID) may hold undelivered is bounded, so a peer cannot grow
// the queue while nobody polls it: a message event past the bound is refused. Other events
// always go in.
class EventQueue {
public:
    static constexpr std::size_t MaxUndeliveredMessages = 65536;
    static constexpr std::size_t MaxUndeliveredBytes = 8 * 1024 * 1024;

    // False (nothing queued) for a message event that would take its connection past a bound.
    bool push(Event event);
    // Moves the oldest event into `event`; false (and `event` untouched) when none is queued.
    bool poll(Event& event);
    bool empty() const { return !queued.load(); }

private:
    struct Held {
        std::size_t messages = 0;
        std::size_t bytes = 0;
    };

    std::mutex mutex;
    std::deque<Event> events;
    std::unordered_map<int, Held> held;
    std::atomic<bool> queued{false};
};

}  // namespace qor::net
