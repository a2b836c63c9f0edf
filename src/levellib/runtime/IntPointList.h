// A list of points with value equality.
#pragma once

#include <list>

#include "levellib/runtime/Point.h"

namespace ossar {

class IntPointList {
public:
    void Append(Ref<Point> p) { items_.push_back(std::move(p)); }
    // Removes and returns the first element (null when empty).
    Ref<Point> TakeFront() {
        if (items_.empty()) return nullptr;
        Ref<Point> p = std::move(items_.front());
        items_.pop_front();
        return p;
    }
    void RemoveEqual(const Point& p) {
        items_.remove_if([&](const Ref<Point>& q) { return PointsEqual(*q, p); });
    }
    int32_t Length() const { return static_cast<int32_t>(items_.size()); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::list<Ref<Point>> items_;
};

}  // namespace ossar
