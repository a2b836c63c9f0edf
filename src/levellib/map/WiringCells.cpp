#include "levellib/map/WiringCells.h"

#include "levellib/map/Level.h"

namespace ossar {

namespace {
// A larger box is not laid out: its cells are read from the map each time.
constexpr int64_t kLargestReadBox = int64_t{1} << 22;
}  // namespace

uint8_t WiringCells::kindOf(const Tile* tile) {
    if (!tile) return 0;
    return static_cast<uint8_t>((tile->IsWall(false, false) ? kWall : 0) |
                                (tile->type == kTileWiredDoor ? kWiredDoor : 0));
}

uint8_t WiringCells::read(int32_t x, int32_t y) { return kindOf(Level::GetTileAt(x, y)); }

WiringCells::WiringCells(int32_t left, int32_t top, int32_t right, int32_t bottom)
    : box_(left, top, right, bottom, kLargestReadBox), width_(box_.Width()) {
    kinds_.resize(static_cast<size_t>(box_.CellCount()));
    if (kinds_.empty()) return;
    // Row by row, as the box lays its cells out.
    const TileMap& map = levelState().tileMap;
    size_t index = 0;
    for (int64_t y = top; y <= bottom; ++y)
        for (int64_t x = left; x <= right; ++x)
            kinds_[index++] = kindOf(map.Get(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

void WiringCells::Reread(int32_t x, int32_t y) {
    const int64_t index = box_.IndexOf(x, y);
    if (index >= 0) kinds_[static_cast<size_t>(index)] = read(x, y);
}

}  // namespace ossar
