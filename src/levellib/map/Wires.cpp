#include "levellib/map/Wires.h"

#include "levellib/map/Level.h"
#include "levellib/population/TileHelpers.h"
#include "levellib/runtime/IntPointList.h"
#include "levellib/runtime/IntPointMap.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
// Every floor cell reachable from the source, each with the cell it was first reached from.
IntPointMap2 searchRoutes(const Point& source, const Point& target) {
    IntPointMap2 visited;
    IntPointList queue;
    visited.Set(NewPoint(source.x, source.y), nullptr);
    queue.Append(NewPoint(source.x, source.y));
    while (Ref<Point> c = queue.TakeFront()) {
        for (int32_t direction = 0; direction < 4; ++direction) {
            const Ref<Point> n = c->Add(*DirectionToPoint(direction));
            if (!PointsEqual(*n, target) && HasAdjacentWall(n->x, n->y)) continue;
            if (!Level::IsFloorAt(n->x, n->y) || visited.Contains(*n)) continue;
            visited.Set(n, c);
            queue.Append(n);
        }
    }
    return visited;
}

void layWire(const Point& p, int32_t incoming, int32_t outgoing) {
    if (Level::IsStairsAt(p.x, p.y)) return;
    Tile* wire = Level::SetTileAt(p.x, p.y, kTileWireFloor, -1);
    if (incoming >= 0 && incoming <= 3) wire->AddSideFlag(incoming);
    if (outgoing >= 0 && outgoing <= 3) wire->AddSideFlag(outgoing);
}
}  // namespace

bool PlaceWire(const Point& source, const Point& target) {
    const String diagnostic = u"PLACEWIRE: Wiring " + source.ToString() + u" to " + target.ToString();
    (void)diagnostic;
    const IntPointMap2 visited = searchRoutes(source, target);
    if (!visited.Contains(target)) {
        const String failure = u"PLACEWIRE: Failed to find route to destination";
        (void)failure;
        return false;
    }
    Ref<Point> p = NewPoint(target.x, target.y);
    int32_t incoming = -1;
    while (p) {
        const Ref<Point> previous = visited.Get(*p);
        const int32_t toPrevious = previous ? DirectionFromDelta(previous->x - p->x, previous->y - p->y) : -1;
        layWire(*p, incoming, toPrevious);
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
