/*
 * Passes reads and writes on to another source and keeps one list entry per written key, with a
 * map from each key to its entry.
 */
#include "cfg/WriteRecorder.h"

#include <exception>
#include <utility>

#include "foundation/Error.h"

namespace cfg {

WriteRecorder::WriteRecorder(std::shared_ptr<ConfigSource> target) : target(std::move(target)) {}

Value WriteRecorder::readValue(const std::string& key) const { return target->readValue(key); }

// A write the target refuses raises before it is remembered.
void WriteRecorder::writeValue(const std::string& key, Value value) {
    target->writeValue(key, value);
    // Dropping the old entry moves a rewritten key to the end; the other list iterators stay
    // valid.
    if (const auto found = byKey.find(key); found != byKey.end()) {
        writes.erase(found->second);
        byKey.erase(found);
    }
    writes.push_back(Write{key, std::move(value)});
    byKey.emplace(key, std::prev(writes.end()));
}

std::vector<std::string> WriteRecorder::replay() {
    std::vector<std::string> refusals;
    for (const Write& write : writes) {
        try {
            // Goes straight to the target, so the list being walked doesn't change; refused writes
            // stay remembered.
            target->writeValue(write.key, write.value);
        } catch (const Error& error) {
            refusals.push_back(error.getErrorText());
        } catch (const std::exception& error) {
            refusals.push_back(error.what());
        }
    }
    return refusals;
}

}  // namespace cfg
