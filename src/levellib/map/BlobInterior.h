// The interior cells of a blob room, listed once: in the order the room's own interior points come
// (ascending x, then ascending y), as plain cells.
#pragma once

#include <vector>

#include "levellib/runtime/Point.h"

namespace ossar {

class BlobRoom;

// The cells of the room whose eight neighbours all belong to it.
const std::vector<Point>& BlobInteriorCells(const BlobRoom& room);

}  // namespace ossar
