#include "net/udp/EventQueue.h"

#include <utility>

namespace qor::net {

EventQueue::Admission EventQueue::push(Event event) {
    std::lock_guard lock(mutex);
    const Admission admission = admit(event);
    if (admission != Admission::Queued) return admission;
    if (event.type == Event::Type::Message) {
        Held& mine = held[event.clientID];
        ++mine.messages;
        mine.bytes += event.message.size();
        totalBytes += event.message.size();
    }
    events.push_back(std::move(event));
    queued.store(true);
    return Admission::Queued;
}

EventQueue::Admission EventQueue::admit(const Event& event) {
    if (event.type != Event::Type::Message) return Admission::Queued;
    const std::size_t size = event.message.size();
    auto found = held.find(event.clientID);
    const Held mine = found == held.end() ? Held{} : found->second;
    if (mine.messages + 1 > MaxUndeliveredMessages || mine.bytes + size > MaxUndeliveredBytes)
        return Admission::OverConnectionBound;
    if (events.size() + 1 > MaxQueuedEvents || totalBytes + size > MaxQueuedBytes)
        return Admission::OverQueueBound;
    return Admission::Queued;
}

bool EventQueue::poll(Event& event) {
    if (!queued.load()) return false;
    std::lock_guard lock(mutex);
    const bool taken = takeOldestEvent(events, event);
    queued.store(!events.empty());
    if (taken && event.type == Event::Type::Message) {
        totalBytes -= event.message.size();
        auto found = held.find(event.clientID);
        if (found != held.end()) {
            found->second.messages -= 1;
            found->second.bytes -= event.message.size();
            if (found->second.messages == 0) held.erase(found);
        }
    }
    return taken;
}

bool EventQueue::hasRoom() {
    std::lock_guard lock(mutex);
    return events.size() < MaxQueuedEvents;
}

}  // namespace qor::net
