#pragma once

#include <string>

#include "cfg/Value.h"

namespace cfg {

// A source of raw configuration values addressed by key name.
class ConfigSource {
public:
    virtual ~ConfigSource() = default;
    // The value under the name; the empty value when the source holds none.
    virtual Value readValue(const std::string& key) const = 0;
    virtual void writeValue(const std::string& key, Value value) = 0;
};

}  // namespace cfg
