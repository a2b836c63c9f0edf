#pragma once

#include "cfg/ConfigSource.h"

namespace cfg {

// The source that holds nothing: every read answers the blank value, writes are dropped.
class NullConfig : public ConfigSource {
public:
    Value readValue(const std::string& key) const override;
    void writeValue(const std::string& key, Value value) override;
};

}  // namespace cfg
