#include "levellib/map/BlobInterior.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "levellib/map/BlobRoom.h"
#include "levellib/map/CellBox.h"

namespace ossar {

namespace {
// Rooms whose box (with a cell of margin) holds more cells than this ask the room cell by cell.
constexpr int64_t kLargestBlobBox = int64_t{1} << 22;
constexpr int64_t kLowestCell = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighestCell = std::numeric_limits<int32_t>::max();

std::vector<Point> askingTheRoom(const BlobRoom& room) {
    std::vector<Point> interior;
    for (const auto& [x, y] : room.cells)
        if (room.IsInterior(x, y)) interior.emplace_back(x, y);
    return interior;
}
}  // namespace

std::vector<Point> BlobInteriorCells(const BlobRoom& room) {
    const BlobRoom::Cells& cells = room.cells;
    if (cells.empty()) return {};
    // The set runs by ascending x, then y: the first and last cells give the columns.
    const int64_t left = int64_t{cells.begin()->first} - 1, right = int64_t{cells.rbegin()->first} + 1;
    int64_t top = kHighestCell, bottom = kLowestCell;
    for (const auto& cell : cells) {
        top = std::min<int64_t>(top, cell.second);
        bottom = std::max<int64_t>(bottom, cell.second);
    }
    --top;
    ++bottom;
    if (left < kLowestCell || top < kLowestCell || right > kHighestCell || bottom > kHighestCell)
        return askingTheRoom(room);
    const CellBox box(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                      static_cast<int32_t>(bottom), kLargestBlobBox);
    if (box.CellCount() == 0) return askingTheRoom(room);
    std::vector<uint8_t> member(static_cast<size_t>(box.CellCount()), 0);
    for (const auto& [x, y] : cells) member[static_cast<size_t>(box.IndexOf(x, y))] = 1;
    const auto holds = [&](int32_t x, int32_t y) {
        return member[static_cast<size_t>(box.IndexOf(x, y))] != 0;
    };
    std::vector<Point> interior;
    for (const auto& [x, y] : cells) {
        // Every cell of the room lies inside the margin, so its neighbours are in the box.
        const bool inner = holds(x - 1, y - 1) && holds(x, y - 1) && holds(x + 1, y - 1) && holds(x - 1, y) &&
                           holds(x + 1, y) && holds(x - 1, y + 1) && holds(x, y + 1) && holds(x + 1, y + 1);
        if (inner) interior.emplace_back(x, y);
    }
    return interior;
}

}  // namespace ossar
