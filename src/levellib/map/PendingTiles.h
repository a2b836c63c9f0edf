// The pending tiles of a room attempt: the cells its corridor and room would take, kept apart
// from the tile map until the room is accepted. Room placement digs thousands of them per floor
// and keeps few, so a pending tile is a record of its cell and type, not a tile; the records of
// an accepted room become tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "levellib/map/ImageDrawPlan.h"
#include "levellib/tiles/TileData.h"

namespace ossar {

class PendingTiles {
public:
    void Add(int32_t x, int32_t y, int32_t type) { records_.push_back(TileData{x, y, type}); }
    void Clear() {
        records_.clear();
        plans.Forget();
    }

    // Every pending tile made since the last clearing, a cell dug twice counting twice.
    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // The latest pending tile of the cell, or null.
    const TileData* Get(int32_t x, int32_t y) const {
        for (auto it = records_.rbegin(); it != records_.rend(); ++it)
            if (it->x == x && it->y == y) return &*it;
        return nullptr;
    }
    // The number of cells with a pending tile.
    int32_t CellCount() const;

    // visit(const TileData&) for the latest pending tile of each cell, in map order (ascending
    // x, then ascending y). The visit may not add pending tiles.
    template <class Visit>
    void ForEachCell(Visit&& visit) const {
        sortCells();
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const TileData& record = records_[order_[i]];
            if (i + 1 == order_.size() || !sameCell(record, records_[order_[i + 1]])) visit(record);
        }
    }

    // The draw plans of the pending tiles' types with the default tileset. The run state does not
    // change while pending tiles are kept (each room attempt starts by clearing them).
    ImageDrawPlanMemo plans;

private:
    static bool sameCell(const TileData& a, const TileData& b) { return a.x == b.x && a.y == b.y; }
    // order_ := the indices of the records in map order, those of one cell in the order made.
    void sortCells() const;

    std::vector<TileData> records_;
    mutable std::vector<uint32_t> order_;
};

}  // namespace ossar
