/*
 * Publishes the counter's frame rate and frame times to Lua, reading the counter anew on each call
 * and converting times with toSeconds, which the network bridges also use for latencies.
 */
#include "scripting/bridges/PerformanceBridge.h"

namespace lua {

PerformanceBridge::PerformanceBridge(qor::PerformanceCounter& counter) : counter(counter) {}

void PerformanceBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&PerformanceBridge::getFramerate>("perf.getFramerate", *this);
    loader.bind<&PerformanceBridge::getTickTime>("perf.getTickTime", *this);
    loader.bind<&PerformanceBridge::getRenderTime>("perf.getRenderTime", *this);
    loader.bind<&PerformanceBridge::getTargetTime>("perf.getTargetTime", *this);
}

double PerformanceBridge::toSeconds(sf::Time time) {
    // Dividing by a double keeps the fraction: 16667 microseconds give 0.016667, where
    // whole-number division would give 0.
    return static_cast<double>(time.asMicroseconds()) / 1000000.0;
}

double PerformanceBridge::getFramerate() const { return counter.getFPS(); }

double PerformanceBridge::getTickTime() const { return toSeconds(counter.getTickTime()); }

double PerformanceBridge::getRenderTime() const { return toSeconds(counter.getRenderTime()); }

double PerformanceBridge::getTargetTime() const { return toSeconds(counter.getTargetTime()); }

}  // namespace lua
