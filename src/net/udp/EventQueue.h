#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "net/udp/Event.h"

namespace qor::net {

// The events of one transport, added by its socket thread and taken by the main thread.
// Its own lock is held only to add or take one event, so polling never waits for the
// socket thread's handling of a batch, and an empty queue is polled without any lock.
class EventQueue {
public:
    void push(Event event);
    // Moves the oldest event into `event`; false (and `event` untouched) when none is queued.
    bool poll(Event& event);
    bool empty() const { return !queued.load(); }

private:
    std::mutex mutex;
    std::deque<Event> events;
    std::atomic<bool> queued{false};
};

}  // namespace qor::net
