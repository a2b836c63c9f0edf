/*
 * Carries events from several senders to one poller under a mutex, keeping per-sender totals in
 * `held` beside the totals of the whole queue. push() asks admit() and books the event; poll()
 * takes the oldest and release() reverses the booking. beginTick() sets how many events poll() may
 * hand out until its next call.
 */
#include "net/udp/EventQueue.h"

#include <algorithm>
#include <utility>

namespace qor::net {

EventQueue::Admission EventQueue::push(Event event, Sender sender) {
    std::lock_guard lock(mutex);
    const Admission admission = admit(event, sender);
    // The mark makes admitsConnectionFrom refuse this sender until one of its messages is taken. A
    // sender with nothing queued, refused for one oversized message, has no entry to mark.
    if (admission == Admission::OverConnectionBound) {
        auto found = held.find(sender);
        if (found != held.end()) found->second.cutOff = true;
    }
    if (admission != Admission::Queued) return admission;
    Held& mine = held[sender];
    ++mine.events;
    if (event.type == Event::Type::Message) {
        ++mine.messages;
        mine.bytes += event.message.size();
        totalBytes += event.message.size();
    }
    queue.push_back(Queued{std::move(event), sender});
    queued.store(true);
    return Admission::Queued;
}

EventQueue::Admission EventQueue::admit(const Event& event, Sender sender) {
    // Connects and disconnects are admitted even when the queue is full, so no change of state is
    // lost.
    if (event.type != Event::Type::Message) return Admission::Queued;
    const std::size_t size = event.message.size();
    auto found = held.find(sender);
    const Held mine = found == held.end() ? Held{} : found->second;
    // Tested before the queue's bound, so a sender over both is blamed itself. Reaching a bound
    // exactly is still allowed.
    if (mine.messages + 1 > MaxUndeliveredMessages || mine.bytes + size > MaxUndeliveredBytes)
        return Admission::OverConnectionBound;
    if (queue.size() + 1 > MaxQueuedEvents || totalBytes + size > MaxQueuedBytes)
        return Admission::OverQueueBound;
    return Admission::Queued;
}

bool EventQueue::poll(Event& event) {
    // Spares an idle poll the lock; `queued` changes only under the mutex.
    if (!queued.load()) return false;
    std::lock_guard lock(mutex);
    // Before the first beginTick there is no limit. With three events queued at beginTick, a
    // fourth poll answers false even if more have arrived since.
    if (queue.empty() || pollableThisTick == 0u) return false;
    if (pollableThisTick) --*pollableThisTick;
    Queued oldest = std::move(queue.front());
    queue.pop_front();
    queued.store(!queue.empty());
    // Both totals need the message's size, so they are settled before the move below empties it.
    if (oldest.event.type == Event::Type::Message) totalBytes -= oldest.event.message.size();
    release(oldest.event, oldest.sender);
    event = std::move(oldest.event);
    return true;
}

void EventQueue::beginTick() {
    std::lock_guard lock(mutex);
    // Events leave only through poll, oldest first: the next this many are among those queued now.
    pollableThisTick = std::min(queue.size(), MaxEventsPerTick);
}

void EventQueue::release(const Event& event, Sender sender) {
    auto found = held.find(sender);
    if (found == held.end()) return;
    Held& mine = found->second;
    --mine.events;
    if (event.type == Event::Type::Message) {
        --mine.messages;
        mine.bytes -= event.message.size();
        mine.cutOff = false;
    }
    // Dropping empty entries limits the map to senders with events still queued.
    if (mine.events == 0) held.erase(found);
}

bool EventQueue::admitsConnectionFrom(Sender sender) {
    std::lock_guard lock(mutex);
    // Demands room for a message of the largest size before letting anyone new in.
    if (queue.size() >= MaxQueuedEvents || totalBytes + LargestMessage > MaxQueuedBytes) return false;
    auto found = held.find(sender);
    return found == held.end() || (!found->second.cutOff && found->second.events < MaxUndeliveredMessages);
}

}  // namespace qor::net
