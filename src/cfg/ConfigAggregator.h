#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cfg/ConfigSource.h"

namespace cfg {

// Stacks sources by order (lower order = higher priority); a read answers the first
// layer's non-empty value, a write goes to the writable layer only.
class ConfigAggregator : public ConfigSource {
public:
    struct ConfigEntry {
        std::shared_ptr<ConfigSource> config;
        int32_t order = 0;
    };

    ConfigAggregator() = default;

    // A null source or one that is already a layer changes nothing.
    void addConfig(std::shared_ptr<ConfigSource> config, int32_t order);
    void removeConfig(const ConfigSource& config);
    bool hasConfig(const ConfigSource& config) const;
    // The layer's index in priority order, or the number of layers when absent.
    size_t findConfig(const ConfigSource& config) const;
    // The layer's order, or 0 when absent.
    int32_t getConfigOrder(const ConfigSource& config) const;
    void setConfigOrder(const ConfigSource& config, int32_t order);
    void clearConfigs();

    // Null clears the writable layer; a source that is not a layer is ignored.
    void setWritableConfig(ConfigSource* config);
    ConfigSource* getWritableConfig() const { return writableConfig; }

    void sort();

    Value readValue(const std::string& key) const override;
    void writeValue(const std::string& key, Value value) override;

private:
    std::vector<ConfigEntry> configs;
    ConfigSource* writableConfig = nullptr;
};

}  // namespace cfg
