#include "levellib/map/Wires.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/population/TileHelpers.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
uint64_t keyOf(int32_t x, int32_t y) {
    return (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(y);
}

// The floor cells reached from the source until the target is reached (or every reachable cell
// when it is not), each with the cell it was first reached from (the source with itself). A cell
// next to a wall is passed only when it is the target; the cheap questions come first, the
// answer is the same. A cell's first reach is final, so the target's route is known once the
// target is reached.
std::unordered_map<uint64_t, Point> searchRoutes(const Point& source, const Point& target) {
    std::unordered_map<uint64_t, Point> reachedFrom;
    std::vector<Point> queue;
    reachedFrom.emplace(keyOf(source.x, source.y), source);
    queue.push_back(source);
    Point steps[4];
    for (int32_t direction = 0; direction < 4; ++direction) steps[direction] = *DirectionToPoint(direction);
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const Point c = queue[next];
        for (const Point& step : steps) {
            const Point n(c.x + step.x, c.y + step.y);
            if (reachedFrom.count(keyOf(n.x, n.y)) != 0 || !Level::IsFloorAt(n.x, n.y)) continue;
            if (!PointsEqual(n, target) && HasAdjacentWall(n.x, n.y)) continue;
            reachedFrom.emplace(keyOf(n.x, n.y), c);
            if (PointsEqual(n, target)) return reachedFrom;
            queue.push_back(n);
        }
    }
    return reachedFrom;
}

void layWire(const Point& p, int32_t incoming, int32_t outgoing) {
    if (Level::IsStairsAt(p.x, p.y)) return;
    Tile* wire = Level::SetTileAt(p.x, p.y, kTileWireFloor, -1);
    if (incoming >= 0 && incoming <= 3) wire->AddSideFlag(incoming);
    if (outgoing >= 0 && outgoing <= 3) wire->AddSideFlag(outgoing);
}
}  // namespace

bool PlaceWire(const Point& source, const Point& target) {
    const std::unordered_map<uint64_t, Point> reachedFrom = searchRoutes(source, target);
    if (reachedFrom.count(keyOf(target.x, target.y)) == 0) return false;
    Point p = target;
    int32_t incoming = -1;
    for (;;) {
        const Point& previous = reachedFrom.at(keyOf(p.x, p.y));
        const bool atSource = PointsEqual(previous, p);
        const int32_t toPrevious = atSource ? -1 : DirectionFromDelta(previous.x - p.x, previous.y - p.y);
        layWire(p, incoming, toPrevious);
        if (atSource) break;
        incoming = OppositeDirection(toPrevious);
        p = previous;
    }
    return true;
}

void PlaceWiredDoor(const Point& point) {
    Tile* door = Level::SetTileAt(point.x, point.y, kTileWiredDoor, -1);
    for (int32_t direction = 0; direction < 3; ++direction) {
        const Ref<Point> n = point.Add(*DirectionToPoint(direction));
        if (Level::IsFloorAt(n->x, n->y)) door->AddSideFlag(direction);
    }
}

}  // namespace ossar
