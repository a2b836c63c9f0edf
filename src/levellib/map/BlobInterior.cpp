#include "levellib/map/BlobInterior.h"

#include "levellib/map/BlobRoom.h"

namespace ossar {

// The room keeps the list until it changes.
const std::vector<Point>& BlobInteriorCells(const BlobRoom& room) { return room.GetInteriorCells(); }

}  // namespace ossar
