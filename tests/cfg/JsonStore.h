#pragma once

#include <memory>
#include <string>

#include "cfg/Config.h"
#include "cfg/JSONConfig.h"

namespace cfg::test {

// A store over one JSON document; writes made on the document directly are not
// observed by the store, as with any source.
struct JsonStore {
    std::shared_ptr<JSONConfig> json = std::make_shared<JSONConfig>();
    Config config;

    explicit JsonStore(const std::string& text = "{}") {
        json->loadFromString(text);
        config.setConfigSource(json);
    }
    void set(const std::string& path, Value value) { json->writeValue(path, std::move(value)); }
};

}  // namespace cfg::test
