#include "net/udp/EventQueue.h"

#include <utility>

namespace qor::net {

void EventQueue::push(Event event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    queued.store(true);
}

bool EventQueue::poll(Event& event) {
    if (!queued.load()) return false;
    std::lock_guard lock(mutex);
    const bool taken = takeOldestEvent(events, event);
    queued.store(!events.empty());
    return taken;
}

}  // namespace qor::net
