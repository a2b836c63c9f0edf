#include "levellib/map/BlobInterior.h"

#include "levellib/map/BlobRoom.h"

namespace ossar {

std::vector<Point> BlobInteriorCells(const BlobRoom& room) {
    // The cells run by ascending x, then y, as the room's interior points do; the room answers
    // each question from its laid-out shape.
    std::vector<Point> interior;
    for (const auto& [x, y] : room.GetCells())
        if (room.IsInterior(x, y)) interior.emplace_back(x, y);
    return interior;
}

}  // namespace ossar
