#pragma once

#include <functional>

#include "cfg/Config.h"
#include "foundation/CallbackManager.h"
#include "res/SourceAggregator.h"

namespace qor {

// What everything living inside a running game (script host, bridges, components that tick
// with it) may ask of the game, whichever kind of game it is.
class AbstractGame {
public:
    virtual ~AbstractGame() = default;

    virtual cfg::Config& getConfig() const = 0;
    virtual res::SourceAggregator& getResources() const = 0;
    // Called once every tick, by ascending priority (equal priorities in the order added).
    virtual CallbackManager<>::Handle addTickCallback(std::function<void()> callback, int priority) = 0;
    // Reports an error on behalf of a script; the game goes on.
    virtual void showError(std::string message) = 0;
    // Asks the game to end after the current tick.
    virtual void exit() = 0;
};

}  // namespace qor
