#pragma once

#include <cstdint>

#include "steam/SteamTypes.h"

namespace qor::steam::port {

// An object that Steam calls back: for every callback of its ID (a listener) or for the
// result of one call (a call result). The port sets Registered while it holds the object
// and clears it on unregister, and for a call result once it has been delivered.
class Listener {
public:
    static constexpr std::uint8_t Registered = 1;

    explicit Listener(std::int32_t callbackID) : callbackID(callbackID) {}
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    virtual ~Listener() = default;

    // The record is the one of the listener's callback ID; null for a failed call.
    virtual void runCallResult(const void* data, bool ioFailure, CallHandle handle) = 0;
    virtual void runCallback(const void* data) = 0;
    virtual std::int32_t getCallbackSizeBytes() const = 0;

    std::int32_t getCallbackID() const { return callbackID; }
    bool isRegistered() const { return (flags & Registered) != 0; }
    void setRegistered(bool registered) {
        flags = static_cast<std::uint8_t>(registered ? flags | Registered : flags & ~Registered);
    }

private:
    std::int32_t callbackID;
    std::uint8_t flags = 0;
};

}  // namespace qor::steam::port
