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
    // The caller counts the tile change of making it. Inline and field by field: pending tiles are
    // made by the hundred thousand per floor.
    void Add(int32_t x, int32_t y, int32_t type) {
        if (count_ == records_.size()) grow();
        TileData& record = records_[count_++];
        record.x = x;
        record.y = y;
        record.type = type;
    }
    // The caller counts the tile change of each ending.
    void Clear() {
        ended_ += static_cast<uint32_t>(count_);
        count_ = 0;
        plansChecked_ = false;
    }

    // Every pending tile made since the last clearing, a cell dug twice counting twice.
    int32_t Count() const { return static_cast<int32_t>(count_); }
    // The latest pending tile of the cell, or null.
    const TileData* Get(int32_t x, int32_t y) const {
        for (std::size_t i = count_; i-- > 0;)
            if (records_[i].x == x && records_[i].y == y) return &records_[i];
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

    // The tile changes counted for pending tiles so far: one as each is made and one as it ends.
    // Pending tiles leave the tile map alone, so the rest of the level's count are the map's own.
    uint32_t Changes() const { return ended_ * 2 + static_cast<uint32_t>(count_); }

    // The remembered draw plan of the type with the run's default tileset, or null. The plans are
    // kept across clearings while that tileset holds: the run state does not change while pending
    // tiles are kept, and it is looked at again at the first question after each clearing.
    const ImageDrawPlan* KnownPlan(int32_t type) {
        if (!plansChecked_) checkPlans();
        return plans.Known(type);
    }
    ImageDrawPlanMemo plans;

private:
    // Forgets the plans when the run's default tileset moved since they were checked.
    void checkPlans();
    // Makes room for more records. The storage keeps its size; count_ says how much is used.
    void grow();
    static bool sameCell(const TileData& a, const TileData& b) { return a.x == b.x && a.y == b.y; }
    // order_ := the indices of the records in map order, those of one cell in the order made.
    void sortCells() const;
    // sortCells by two stable counting passes, rows then columns; false, with nothing done, when
    // the records span too many rows or columns for the counts.
    bool sortCellsByCounting() const;
    void sortCellsByComparison() const;

    std::vector<TileData> records_;
    std::size_t count_ = 0;
    mutable std::vector<uint32_t> order_;
    mutable std::vector<uint32_t> byRow_;
    mutable std::vector<uint32_t> counts_;
    // The pending tiles ended by clearings.
    uint32_t ended_ = 0;
    // The run's default tileset when the plans were last checked; no tileset before the first.
    int32_t plansTileset_ = -1;
    bool plansChecked_ = false;
};

}  // namespace ossar
