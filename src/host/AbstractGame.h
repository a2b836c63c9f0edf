#pragma once

#include <string>

#include "cfg/Config.h"
#include "res/ResourceHost.h"

namespace qor {

// What everything living inside a running game (script host, bridges, components that tick
// with it) may ask of the game, whichever kind of game it is: its resources and its tick
// (res::ResourceHost), its configuration, error reports and the end of the game.
class AbstractGame : public res::ResourceHost {
public:
    virtual cfg::Config& getConfig() const = 0;
    // Reports an error on behalf of a script; the game goes on.
    virtual void showError(std::string message) = 0;
    // Asks the game to end after the current tick.
    virtual void exit() = 0;
};

}  // namespace qor
