#include "net/udp/EventQueue.h"

#include <utility>

namespace qor::net {

bool EventQueue::push(Event event) {
    std::lock_guard lock(mutex);
    if (event.type == Event::Type::Message) {
        Held& mine = held[event.clientID];
        if (mine.messages + 1 > MaxUndeliveredMessages ||
            mine.bytes + event.message.size() > MaxUndeliveredBytes)
            return false;
        ++mine.messages;
        mine.bytes += event.message.size();
    }
    events.push_back(std::move(event));
    queued.store(true);
    return true;
}

bool EventQueue::poll(Event& event) {
    if (!queued.load()) return false;
    std::lock_guard lock(mutex);
    const bool taken = takeOldestEvent(events, event);
    queued.store(!events.empty());
    if (taken && event.type == Event::Type::Message) {
        auto found = held.find(event.clientID);
        if (found != held.end()) {
            found->second.messages -= 1;
            found->second.bytes -= event.message.size();
            if (found->second.messages == 0) held.erase(found);
        }
    }
    return taken;
}

}  // namespace qor::net
