#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "steam/SteamCallbacks.h"
#include "steam/SteamListener.h"

namespace qor::steam::sim {

// Listener registrations of the local user and the queues of pending callbacks per user.
class SimulatedCallbacks {
public:
    void registerCallback(port::Listener& listener, std::int32_t callbackID);
    void unregisterCallback(port::Listener& listener);
    void registerCallResult(port::Listener& listener, port::CallHandle handle);
    void unregisterCallResult(port::Listener& listener, port::CallHandle handle);

    void queue(std::uint64_t user, port::CallbackRecord record);
    void queueCallResult(std::uint64_t user, port::CallHandle handle, port::CallbackRecord record,
                         bool ioFailure);
    // Delivers what the user's queue holds now, in order; what delivery queues waits.
    void deliver(std::uint64_t user);
    std::vector<port::CallbackRecord> take(std::uint64_t user);
    // Forgets every registration and queue; the listeners' flags are cleared.
    void clear();
    std::size_t listenerCount() const { return listeners.size() + callResults.size(); }

private:
    struct Pending {
        port::CallbackRecord record;
        bool isCallResult = false;
        port::CallHandle handle = 0;
        bool ioFailure = false;
    };
    struct Registration {
        std::uint64_t serial = 0;
        std::int32_t callbackID = 0;
        port::Listener* listener = nullptr;
    };

    void deliverCallback(const port::CallbackRecord& record);
    void deliverCallResult(const Pending& pending);
    bool isStillRegistered(std::uint64_t serial) const;

    std::vector<Registration> listeners;
    std::map<port::CallHandle, port::Listener*> callResults;
    std::map<std::uint64_t, std::deque<Pending>> queues;
    std::uint64_t nextSerial = 1;
};

}  // namespace qor::steam::sim
