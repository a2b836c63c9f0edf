// Wire routing between two floor cells, and wired doors.
#pragma once

#include <vector>

#include "levellib/runtime/Point.h"

namespace ossar {

// Lays wire along a shortest route over floor that keeps clear of walls (the target may touch
// one). False, with nothing changed, when the target cannot be reached.
bool PlaceWire(const Point& source, const Point& target);
// PlaceWire from the source to each target in turn.
void PlaceWires(const Point& source, const std::vector<Point>& targets);
// A wired door, connected towards its floor neighbours to the right, below and to the left.
void PlaceWiredDoor(const Point& point);

}  // namespace ossar
