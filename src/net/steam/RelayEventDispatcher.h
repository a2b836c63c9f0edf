#pragma once

#include <cstdint>

#include "foundation/Logger.h"

namespace qor::steam {

// Starts relay network access for the relay connections, which read their own messages.
class RelayEventDispatcher {
public:
    RelayEventDispatcher();
    RelayEventDispatcher(const RelayEventDispatcher&) = delete;
    RelayEventDispatcher& operator=(const RelayEventDispatcher&) = delete;
    virtual ~RelayEventDispatcher() = default;

    void process() {}
    void unregisterMessageCallback(std::uint64_t, std::uint32_t) {}

private:
    Logger logger{"RelayEventDispatcher"};
};

}  // namespace qor::steam
