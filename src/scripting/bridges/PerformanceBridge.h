#pragma once

#include <SFML/System/Time.hpp>

#include "host/PerformanceCounter.h"
#include "lua/AbstractBridge.h"

namespace lua {

// bridge.perf: the game's frame rate and its last tick, last render and target frame times
// in seconds.
class PerformanceBridge : public AbstractBridge {
public:
    explicit PerformanceBridge(qor::PerformanceCounter& counter);

    void onLoad(BridgeLoader& loader) override;

    // Whole microseconds as seconds.
    static double toSeconds(sf::Time time);

private:
    double getFramerate() const;
    double getTickTime() const;
    double getRenderTime() const;
    double getTargetTime() const;

    qor::PerformanceCounter& counter;
};

}  // namespace lua
