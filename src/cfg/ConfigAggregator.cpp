/*
 * Keeps the layers sorted by order, so a read walks them from the front and stops at the first
 * non-empty value. Layers are told apart by object address, not by content. The writable layer is
 * a plain pointer to one of them, so removing that layer or clearing the list also resets the
 * pointer.
 */
#include "cfg/ConfigAggregator.h"

#include <algorithm>

namespace cfg {

void ConfigAggregator::addConfig(std::shared_ptr<ConfigSource> config, int32_t order) {
    if (!config || hasConfig(*config)) return;
    configs.push_back(ConfigEntry{std::move(config), order});
    sort();
}

void ConfigAggregator::removeConfig(const ConfigSource& config) {
    size_t index = findConfig(config);
    if (index == configs.size()) return;
    // Must come before the erase, which may destroy the source and leave the pointer dangling.
    if (writableConfig == configs[index].config.get()) writableConfig = nullptr;
    configs.erase(configs.begin() + static_cast<std::ptrdiff_t>(index));
}

bool ConfigAggregator::hasConfig(const ConfigSource& config) const {
    return findConfig(config) != configs.size();
}

size_t ConfigAggregator::findConfig(const ConfigSource& config) const {
    auto found = std::find_if(configs.begin(), configs.end(),
                              [&](const ConfigEntry& entry) { return entry.config.get() == &config; });
    return static_cast<size_t>(found - configs.begin());
}

int32_t ConfigAggregator::getConfigOrder(const ConfigSource& config) const {
    size_t index = findConfig(config);
    return index == configs.size() ? 0 : configs[index].order;
}

void ConfigAggregator::setConfigOrder(const ConfigSource& config, int32_t order) {
    size_t index = findConfig(config);
    if (index == configs.size()) return;
    configs[index].order = order;
    sort();
}

void ConfigAggregator::clearConfigs() {
    configs.clear();
    writableConfig = nullptr;
}

void ConfigAggregator::setWritableConfig(ConfigSource* config) {
    if (config == nullptr) {
        writableConfig = nullptr;
    } else if (hasConfig(*config)) {
        writableConfig = config;
    }
}

void ConfigAggregator::sort() {
    // Stable, so layers of equal order keep their relative places: adding A at 5, B at 0 and C at
    // 5 gives B, A, C.
    std::stable_sort(configs.begin(), configs.end(),
                     [](const ConfigEntry& a, const ConfigEntry& b) { return a.order < b.order; });
}

Value ConfigAggregator::readValue(const std::string& key) const {
    for (const auto& entry : configs) {
        Value value = entry.config->readValue(key);
        if (!value.isEmpty()) return value;
    }
    return Value{};
}

void ConfigAggregator::writeValue(const std::string& key, Value value) {
    // Without a writable layer the value is dropped silently. A layer of higher priority can still
    // hide a value written here.
    if (writableConfig != nullptr) writableConfig->writeValue(key, std::move(value));
}

}  // namespace cfg
