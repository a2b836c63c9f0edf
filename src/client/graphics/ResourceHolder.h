#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace res {

// The name-keyed cache of one kind of loaded resource. The holder keeps one reference to
// each stored resource; a resource nobody else holds goes at the next runGC.
template <typename T>
class ResourceHolder {
public:
    static constexpr std::size_t MAX_KEY_LENGTH = 65534;

    std::shared_ptr<T> find(const std::string& name) const {
        auto found = entries.find(name);
        return found == entries.end() ? nullptr : found->second;
    }

    // An entry already stored under the name stays; the new pointer is then not kept.
    void store(const std::string& name, std::shared_ptr<T> resource) {
        if (name.size() > MAX_KEY_LENGTH) throw std::length_error("Key is too long.");
        entries.emplace(name, std::move(resource));
    }

    // Drops the entry stored under exactly that name.
    void invalidateEntry(const std::string& name) { entries.erase(name); }

    // Empty name: everything. Otherwise the name itself and everything below it as a folder.
    void invalidateResources(const std::string& name) {
        if (name.empty()) {
            entries.clear();
            return;
        }
        entries.erase(name);
        const std::string prefix = name.back() == '/' ? name : name + "/";
        auto first = entries.lower_bound(prefix);
        auto last = first;
        while (last != entries.end() && last->first.compare(0, prefix.size(), prefix) == 0) ++last;
        entries.erase(first, last);
    }

    // Drops the entries that only the holder references; one pass, no cascade.
    void runGC() {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->second.use_count() == 1)
                it = entries.erase(it);
            else
                ++it;
        }
    }

    std::size_t size() const { return entries.size(); }

private:
    std::map<std::string, std::shared_ptr<T>> entries;
};

}  // namespace res
