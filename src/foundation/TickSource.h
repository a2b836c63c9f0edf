#pragma once

#include <functional>

#include "foundation/CallbackManager.h"

namespace qor {

// Whatever runs in ticks and lets components work once every tick.
class TickSource {
public:
    virtual ~TickSource() = default;

    // Called once every tick, by ascending priority (equal priorities in the order added).
    virtual CallbackManager<>::Handle addTickCallback(std::function<void()> callback, int priority) = 0;
};

}  // namespace qor
