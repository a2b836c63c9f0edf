#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace cfg::detail {

// One cache slot: not valid until the key is first read.
template <class T>
struct ValueEntry {
    bool valid = false;
    T value{};
};

// Converted values of one key kind, by key ID: a hash map (sparse) or a list indexed
// by ID (dense). Only one form holds entries at a time.
template <class K>
class Cache {
public:
    using Entry = ValueEntry<typename K::DataType>;

    bool isDense() const { return dense; }

    // The slot of an ID, made (not valid) when absent.
    Entry& slot(uint32_t id) {
        if (!dense) return map[id];
        if (id >= list.size()) list.resize(static_cast<size_t>(id) + 1);
        return list[id];
    }

    void clear(uint32_t id) {
        if (!dense) {
            map.erase(id);
            return;
        }
        if (id >= list.size()) list.resize(static_cast<size_t>(id) + 1);
        list[id] = Entry{};
    }

    // Forgets every value; the cache keeps its form.
    void clearAll() {
        map.clear();
        for (auto& entry : list) entry = Entry{};
    }

    // A dense cache asked to become dense stays as it is.
    void setDense(bool makeDense) {
        if (makeDense && dense) return;
        if (makeDense) {
            moveMapToList();
        } else {
            moveListToMap();
        }
    }

private:
    void moveMapToList() {
        for (auto& [id, entry] : map) {
            if (id >= list.size()) list.resize(static_cast<size_t>(id) + 1);
            list[id] = std::move(entry);
        }
        std::unordered_map<uint32_t, Entry>().swap(map);
        dense = true;
    }

    void moveListToMap() {
        for (size_t id = 0; id < list.size(); ++id) {
            if (list[id].valid) map[static_cast<uint32_t>(id)] = std::move(list[id]);
        }
        std::vector<Entry>().swap(list);
        dense = false;
    }

    bool dense = false;
    std::unordered_map<uint32_t, Entry> map;
    std::vector<Entry> list;
};

}  // namespace cfg::detail
