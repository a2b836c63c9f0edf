#pragma once

#include <SFML/System/Time.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/FPS.h"
#include "foundation/TimeSource.h"

namespace qor {

// The timing figures of one running game (frame rate, last script tick, last render,
// target frame time) and a registry of named memory-usage providers. It stores what it
// is told and computes only the frame rate.
class PerformanceCounter {
public:
    struct MemoryUsageEntry {
        std::string name;
        std::uint64_t bytes = 0;
    };
    using MemoryUsageProvider = std::function<std::vector<MemoryUsageEntry>(std::uint32_t)>;

    explicit PerformanceCounter(TimeSource& timeSource = TimeSource::system());
    virtual ~PerformanceCounter();

    void tick() { fpsCounter.tick(); }
    float getFPS() const { return fpsCounter.getFPS(); }

    void setTickTime(sf::Time time) { tickTime = time; }
    sf::Time getTickTime() const { return tickTime; }
    void setRenderTime(sf::Time time) { renderTime = time; }
    sf::Time getRenderTime() const { return renderTime; }
    void setTargetTime(sf::Time time) { targetTime = time; }
    sf::Time getTargetTime() const { return targetTime; }

    // The first provider of a name stays until it is unregistered.
    void registerMemoryUsageProvider(std::string name, MemoryUsageProvider provider);
    void unregisterMemoryUsageProvider(std::string name);
    // The named provider's list for the argument; empty for an unknown name.
    std::vector<MemoryUsageEntry> getMemoryUsage(const std::string& name, std::uint32_t argument) const;

private:
    FpsCounter fpsCounter;
    sf::Time tickTime;
    sf::Time renderTime;
    sf::Time targetTime;
    std::unordered_map<std::string, MemoryUsageProvider> providers;
};

}  // namespace qor
