// Wire routing between two floor cells, and wired doors.
#pragma once

#include "levellib/runtime/Point.h"

namespace ossar {

// Lays wire along a shortest route over floor that keeps clear of walls (the target may touch
// one). False, with nothing changed, when the target cannot be reached.
bool PlaceWire(const Point& source, const Point& target);
// A wired door, connected towards its floor neighbours to the right, below and to the left.
void PlaceWiredDoor(const Point& point);

}  // namespace ossar
