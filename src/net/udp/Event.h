#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace qor::net {

// Where a connection stands. A status only moves forward.
enum class Status : std::int32_t {
    Connecting = 0,
    Connected = 1,
    Disconnected = 2,
};

// How a message is to be delivered. Transports that deliver reliably treat every
// nonzero value as Reliable.
enum class MessageMode : std::int32_t {
    Unreliable = 0,
    Reliable = 1,
};

// One thing that happened on a transport. The numbers are handed to scripts unchanged.
struct Event {
    enum class Type : std::int32_t {
        Connect = 1,
        Disconnect = 2,
        Message = 3,
        Error = 4,
    };

    enum class DisconnectType : std::int32_t {
        None = 0,
        Local = 1,
        Remote = 2,
        Timeout = 3,
        Error = 4,
    };

    Type type{};
    int clientID = -1;
    DisconnectType disconnectType = DisconnectType::None;
    std::vector<char> message;

    static Event connect() { return Event{Type::Connect, -1, DisconnectType::None, {}}; }
    static Event disconnect(DisconnectType reason) { return Event{Type::Disconnect, -1, reason, {}}; }
    static Event messageOf(std::vector<char> bytes) {
        return Event{Type::Message, -1, DisconnectType::None, std::move(bytes)};
    }
};

// Moves the oldest event of the queue into `event`; false, leaving `event` as it was,
// when the queue is empty.
inline bool takeOldestEvent(std::deque<Event>& queue, Event& event) {
    if (queue.empty()) return false;
    event = std::move(queue.front());
    queue.pop_front();
    return true;
}

}  // namespace qor::net
