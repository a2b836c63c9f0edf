/*
 * Holds records in one queue per user and hands them to listeners when that user's queue is
 * delivered. A plain callback goes to every listener registered for its ID, a call result to the
 * one listener waiting for its handle. Listeners are kept as bare pointers, so each must
 * unregister before it is destroyed. Delivery allows for listeners that register, unregister or
 * queue more while they run.
 */
#include "steam/SimulatedCallbacks.h"

#include <algorithm>

namespace qor::steam::sim {

void SimulatedCallbacks::registerCallback(port::Listener& listener, std::int32_t callbackID) {
    // Registering again replaces the old entry, so a listener has one callback ID at a time and
    // moves to the end of the calling order.
    unregisterCallback(listener);
    listeners.push_back({nextSerial++, callbackID, &listener});
    listener.setRegistered(true);
}

void SimulatedCallbacks::unregisterCallback(port::Listener& listener) {
    std::erase_if(listeners, [&](const Registration& entry) { return entry.listener == &listener; });
    listener.setRegistered(false);
}

void SimulatedCallbacks::registerCallResult(port::Listener& listener, port::CallHandle handle) {
    callResults[handle] = &listener;
    listener.setRegistered(true);
}

void SimulatedCallbacks::unregisterCallResult(port::Listener& listener, port::CallHandle handle) {
    auto found = callResults.find(handle);
    // The handle may since have been taken over by another listener, whose entry must stay.
    if (found != callResults.end() && found->second == &listener) callResults.erase(found);
    listener.setRegistered(false);
}

void SimulatedCallbacks::queue(std::uint64_t user, port::CallbackRecord record) {
    queues[user].push_back({std::move(record), false, 0, false});
}

void SimulatedCallbacks::queueCallResult(std::uint64_t user, port::CallHandle handle,
                                         port::CallbackRecord record, bool ioFailure) {
    queues[user].push_back({std::move(record), true, handle, ioFailure});
}

void SimulatedCallbacks::deliver(std::uint64_t user) {
    std::deque<Pending> batch;
    // Listeners may queue records or call clear() during the loop, so it runs over its own batch.
    batch.swap(queues[user]);
    for (const Pending& pending : batch) {
        if (pending.isCallResult)
            deliverCallResult(pending);
        else
            deliverCallback(pending.record);
    }
}

void SimulatedCallbacks::deliverCallback(const port::CallbackRecord& record) {
    const std::int32_t id = port::callbackIDOf(record);
    std::vector<Registration> snapshot;
    for (const Registration& entry : listeners)
        if (entry.callbackID == id) snapshot.push_back(entry);
    // Listeners may come and go while others run: only those still registered are called.
    for (const Registration& entry : snapshot)
        if (isStillRegistered(entry.serial)) entry.listener->runCallback(port::dataOf(record));
}

void SimulatedCallbacks::deliverCallResult(const Pending& pending) {
    auto found = callResults.find(pending.handle);
    if (found == callResults.end()) return;
    port::Listener* listener = found->second;
    // The entry and flag go first, so the listener can register for its next call from inside
    // runCallResult().
    callResults.erase(found);
    listener->setRegistered(false);
    listener->runCallResult(port::dataOf(pending.record), pending.ioFailure, pending.handle);
}

bool SimulatedCallbacks::isStillRegistered(std::uint64_t serial) const {
    return std::any_of(listeners.begin(), listeners.end(),
                       [serial](const Registration& entry) { return entry.serial == serial; });
}

// Hands the records over without running a listener; call results lose their handle and failure
// flag.
std::vector<port::CallbackRecord> SimulatedCallbacks::take(std::uint64_t user) {
    std::vector<port::CallbackRecord> records;
    for (Pending& pending : queues[user]) records.push_back(std::move(pending.record));
    queues.erase(user);
    return records;
}

void SimulatedCallbacks::clear() {
    for (const Registration& entry : listeners) entry.listener->setRegistered(false);
    for (const auto& [handle, listener] : callResults) listener->setRegistered(false);
    listeners.clear();
    callResults.clear();
    queues.clear();
}

}  // namespace qor::steam::sim
