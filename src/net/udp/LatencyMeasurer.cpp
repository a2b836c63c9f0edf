/*
 * Times round trips by keeping one clock per ping ID from startMeasure until the matching
 * stopMeasure removes it.
 */
#include "net/udp/LatencyMeasurer.h"

#include "net/udp/NetworkConstants.h"

namespace qor::net {

LatencyMeasurer::LatencyMeasurer(TimeSource& source)
    : timeSource(source), generator(std::random_device{}()) {}

std::uint32_t LatencyMeasurer::startMeasure() {
    std::erase_if(pendingPings,
                  [](const auto& entry) { return entry.second.getElapsedTime() > DefaultTimeout; });
    const std::uint32_t pingID = generator();
    // If the random ID repeats one still pending, try_emplace keeps the older clock, so the time
    // runs from the earlier start.
    pendingPings.try_emplace(pingID, timeSource);
    return pingID;
}

bool LatencyMeasurer::stopMeasure(std::uint32_t pingID) {
    auto found = pendingPings.find(pingID);
    if (found == pendingPings.end()) return false;
    latency = found->second.getElapsedTime();
    pendingPings.erase(found);
    return true;
}

}  // namespace qor::net
