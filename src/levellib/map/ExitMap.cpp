/*
 * Looks up an exit and returns its destination as a new Point, or null when none is found.
 */
#include "levellib/map/ExitMap.h"

namespace ossar {

Ref<Point> ExitMap::Find(const Point& position) const {
    auto found = exits_.find(position);
    if (found == exits_.end()) return nullptr;
    return NewPoint(found->second.x, found->second.y);
}

}  // namespace ossar
