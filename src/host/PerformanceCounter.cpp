/*
 * Looks up memory reports by name and runs the matching callback on each request, caching nothing.
 */
#include "host/PerformanceCounter.h"

namespace qor {

PerformanceCounter::PerformanceCounter(TimeSource& timeSource) : fpsCounter(timeSource) {}

PerformanceCounter::~PerformanceCounter() = default;

void PerformanceCounter::registerMemoryUsageProvider(std::string name, MemoryUsageProvider provider) {
    // try_emplace leaves an existing entry untouched, so a second registration under the same name
    // has no effect until the first is erased.
    providers.try_emplace(std::move(name), std::move(provider));
}

void PerformanceCounter::unregisterMemoryUsageProvider(std::string name) { providers.erase(name); }

std::vector<PerformanceCounter::MemoryUsageEntry> PerformanceCounter::getMemoryUsage(
    const std::string& name, std::uint32_t argument) const {
    auto found = providers.find(name);
    if (found == providers.end()) return {};
    return found->second(argument);
}

}  // namespace qor
