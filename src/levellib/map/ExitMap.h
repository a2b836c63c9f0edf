// A level's exits: position to destination. The order's comparison answers 0 for every two
// positions, so the map holds one key: the first exit set keeps its position, each later set
// replaces its destination, and a lookup through the comparison finds it for any position.
// Generated floors depend on this.
#pragma once

#include <cstdint>
#include <map>

#include "levellib/runtime/Point.h"

namespace ossar {

class ExitMap {
public:
    static int32_t Compare(const Point&, const Point&) { return 0; }

    void Set(const Point& position, const Point& destination) {
        exits_.insert_or_assign(position, destination);
    }
    // The destination found through the comparison, or null.
    Ref<Point> Find(const Point& position) const;
    void Remove(const Point& position) { exits_.erase(position); }
    void Clear() { exits_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(exits_.size()); }

    // visit(position, destination) in map order; stops when visit answers true.
    template <class Visit>
    void ForEachUntil(Visit&& visit) const {
        for (const auto& [position, destination] : exits_)
            if (visit(position, destination)) return;
    }

private:
    struct Order {
        bool operator()(const Point& a, const Point& b) const { return Compare(a, b) < 0; }
    };
    std::map<Point, Point, Order> exits_;
};

}  // namespace ossar
