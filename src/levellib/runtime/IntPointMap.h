// Ordered maps and the ordered set keyed by point order (x, then y, signed, ascending).
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "levellib/runtime/Point.h"

namespace ossar {

template <class V>
class PointKeyedMap {
public:
    // Adds the pair, or replaces the value of an equal key (the first key object stays).
    // True when the key was new.
    bool Set(const Ref<Point>& key, V value) {
        auto [it, added] = entries_.try_emplace(keyOf(*key), key, V{});
        it->second.second = std::move(value);
        return added;
    }
    // Adds the pair only when no equal key exists. True when added.
    bool Insert(const Ref<Point>& key, V value = V{}) {
        return entries_.try_emplace(keyOf(*key), key, std::move(value)).second;
    }
    bool Contains(const Point& key) const { return entries_.count(keyOf(key)) != 0; }
    V Get(const Point& key) const {
        auto it = entries_.find(keyOf(key));
        return it == entries_.end() ? V{} : it->second.second;
    }
    int32_t Length() const { return static_cast<int32_t>(entries_.size()); }

    template <class F>
    void ForEach(F&& visit) const {
        for (const auto& [k, entry] : entries_) visit(entry.first, entry.second);
    }

private:
    static std::pair<int32_t, int32_t> keyOf(const Point& p) { return {p.x, p.y}; }
    std::map<std::pair<int32_t, int32_t>, std::pair<Ref<Point>, V>> entries_;
};

using IntPointMap = PointKeyedMap<Ref<void>>;
using IntPointMap2 = PointKeyedMap<Ref<Point>>;

inline bool IntPointMapContains(const IntPointMap& map, const Point& key) { return map.Contains(key); }

class IntPointSet {
public:
    bool Insert(const Ref<Point>& p) { return map_.Insert(p); }
    bool Contains(const Point& p) const { return IntPointMapContains(map_, p); }
    int32_t Length() const { return map_.Length(); }
    // Points in ascending point order.
    std::vector<Ref<Point>> Points() const {
        std::vector<Ref<Point>> out;
        map_.ForEach([&](const Ref<Point>& key, const Ref<void>&) { out.push_back(key); });
        return out;
    }

private:
    IntPointMap map_;
};

}  // namespace ossar
