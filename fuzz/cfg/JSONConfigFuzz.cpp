// Feeds arbitrary bytes to the JSON document load and save, and its first line to
// the path parser, for reads and writes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cfg/JSONConfig.h"
#include "foundation/Error.h"

namespace {

void loadAndSave(const std::string& text) {
    cfg::JSONConfig config;
    try {
        config.loadFromString(text);
    } catch (const Error&) {
    }
    config.saveToString(cfg::JSONConfig::Indented);
}

void readAndWrite(const std::string& path) {
    cfg::JSONConfig config;
    config.loadFromString(R"({"a": [1, 2.5, "s", true, null], "o": {"k": {"x": [0]}}})");
    try {
        config.readValue(path);
        config.writeValue(path, cfg::Value{cfg::Value::Integer, "3"});
        config.writeValue(path, cfg::Value{cfg::Value::Float, "1e999"});
        config.writeValue(path, cfg::Value{cfg::Value::String, path});
        config.readValue(path);
    } catch (const Error&) {
    }
    config.saveToString(cfg::JSONConfig::Compact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    loadAndSave(text);
    readAndWrite(text.substr(0, text.find('\n')));
    return 0;
}
