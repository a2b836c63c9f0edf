// Feeds arbitrary bytes to the JSON document load and save, and its first line to
// the path parser, for reads and writes. Whatever loads, and whatever the writes make, must save
// to text that loads again and saves the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cfg/JSONConfig.h"
#include "foundation/Error.h"

namespace {

void expectRoundTrip(const cfg::JSONConfig& config) {
    for (const auto style : {cfg::JSONConfig::Indented, cfg::JSONConfig::Compact}) {
        const std::string saved = config.saveToString(style);
        cfg::JSONConfig reloaded;
        try {
            reloaded.loadFromString(saved);
        } catch (const Error& error) {
            std::fprintf(stderr, "Saved text does not load: %s\n%s\n", error.getErrorText().c_str(),
                         saved.c_str());
            std::abort();
        }
        if (reloaded.saveToString(style) != saved) {
            std::fprintf(stderr, "Saved text loads as other values:\n%s\n", saved.c_str());
            std::abort();
        }
    }
}

void loadAndSave(const std::string& text) {
    cfg::JSONConfig config;
    try {
        config.loadFromString(text);
    } catch (const Error&) {
        config.saveToString(cfg::JSONConfig::Indented);
        return;
    }
    expectRoundTrip(config);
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
    expectRoundTrip(config);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    loadAndSave(text);
    readAndWrite(text.substr(0, text.find('\n')));
    return 0;
}
