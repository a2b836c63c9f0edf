#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cfg/ConfigSource.h"

namespace cfg {

// A source over another that remembers every write it passes on, so that the writes can be
// made again after the other source was loaded anew. Reads go to the other source.
class WriteRecorder : public ConfigSource {
public:
    explicit WriteRecorder(std::shared_ptr<ConfigSource> target);

    Value readValue(const std::string& key) const override;
    void writeValue(const std::string& key, Value value) override;
    // Writes each remembered key's last value to the other source again, keys in the order of
    // their last writes. A write the other source now refuses is skipped; the result holds the
    // refusals' messages.
    std::vector<std::string> replay();

private:
    struct Write {
        std::string key;
        Value value;
    };

    std::shared_ptr<ConfigSource> target;
    std::list<Write> writes;
    std::unordered_map<std::string, std::list<Write>::iterator> byKey;
};

}  // namespace cfg
