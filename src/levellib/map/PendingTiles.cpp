#include "levellib/map/PendingTiles.h"

#include <algorithm>

namespace ossar {

void PendingTiles::sortCells() const {
    order_.resize(records_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const TileData& p = records_[a];
        const TileData& q = records_[b];
        if (p.x != q.x) return p.x < q.x;
        if (p.y != q.y) return p.y < q.y;
        return a < b;
    });
}

void PendingTiles::checkPlans() {
    // A type's default tileset is the run's (the boss floor's own never changes): while the run's
    // holds, so does every plan.
    const int32_t tileset = Tile::RunDefaultTileset(kTileFloor);
    if (tileset != plansTileset_) {
        plansTileset_ = tileset;
        plans.Forget();
    }
    plansChecked_ = true;
}

int32_t PendingTiles::CellCount() const {
    int32_t count = 0;
    ForEachCell([&count](const TileData&) { ++count; });
    return count;
}

}  // namespace ossar
