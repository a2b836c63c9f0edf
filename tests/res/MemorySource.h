/*
 * Gives tests a resource source that answers from maps in memory, along with helpers to load from
 * a source and to record its events. The source counts loads and polls and keeps the arguments of
 * the last listing, so a test can see which calls reached it as well as what they returned. The
 * fields are public, so files and listings can be changed between calls.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/Utilities.h"
#include "res/AbstractSource.h"

namespace res::testing {

// A source over an in-memory map of names to contents. Listings give the stored names
// as they are, in the order given, so that callers' merging and sorting show.
class MemorySource : public AbstractSource {
public:
    MemorySource(std::map<std::string, std::string> files = {}, std::vector<std::string> listing = {})
        : files(std::move(files)), listing(std::move(listing)) {}

    bool loadResource(const std::string& name, std::vector<char>& data) override {
        // Counted before the lookup, so attempts to load a missing name count too.
        ++loads;
        auto it = files.find(name);
        // Returns before touching data, so the caller's buffer keeps its content when the name is
        // missing.
        if (it == files.end()) return false;
        data.assign(it->second.begin(), it->second.end());
        return true;
    }
    bool resourceExists(const std::string& name) const override { return files.count(name) > 0; }
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override {
        // The arguments are only recorded. Neither path nor flags filter the result.
        lastListPath = path;
        lastListFlags = static_cast<int>(flags);
        return listing;
    }
    std::string resolveToFileName(const std::string& name) const override {
        auto it = fileNames.find(name);
        return it == fileNames.end() ? std::string() : it->second;
    }
    void pollChanges() override { ++polls; }

    std::map<std::string, std::string> files;
    std::vector<std::string> listing;
    std::map<std::string, std::string> fileNames;
    // Mutable because getResourceList is const but still has to record its arguments.
    mutable std::string lastListPath;
    // Stays at -1 until the first listing.
    mutable int lastListFlags = -1;
    int loads = 0;
    int polls = 0;
};

inline std::string load(AbstractSource& source, const std::string& name) {
    std::vector<char> data;
    // The marker keeps a failed load apart from an empty file, which gives "".
    if (!source.loadResource(name, data)) return "<missing>";
    return std::string(data.begin(), data.end());
}

// Listing flag bits, short for the tables of cases.
enum : int { Files = 1, Dirs = 2, Recursive = 4, Sorted = 8, Full = 16 };

inline fs::ListFlags flags(int bits) { return static_cast<fs::ListFlags>(bits); }

// Records every event a source fires.
struct EventLog {
    explicit EventLog(AbstractSource& source, ResourceEvent::Type mask = AllResourceEvents) {
        // The callback keeps a pointer to this object, so a log must not be copied or moved while
        // it is registered.
        handle = source.addCallback([this](ResourceEvent event) { events.push_back(event); }, mask);
    }
    // Empties the log, so each call gives only the events since the one before.
    std::vector<std::pair<int, std::string>> take() {
        std::vector<std::pair<int, std::string>> result;
        for (const auto& event : events) result.emplace_back(event.type, event.name);
        events.clear();
        return result;
    }
    std::vector<ResourceEvent> events;
    AbstractSource::Callbacks::ScopedHandle handle;
};

using Events = std::vector<std::pair<int, std::string>>;

}  // namespace res::testing
