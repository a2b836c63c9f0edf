// A free-form room: a set of cells whose outer ring is its wall.
#pragma once

#include <set>
#include <utility>

#include "levellib/map/RoomBase.h"
#include "levellib/tiles/TileData.h"

namespace ossar {

class BlobRoom : public RoomBase {
public:
    // Cells ordered by x, then y.
    using Cells = std::set<std::pair<int32_t, int32_t>>;

    void AddRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void MirrorX(int32_t a);
    // A quarter turn about p: a step right becomes a step up.
    void RotateAbout(const Point& p);
    void Translate(const Point& p);
    // Dirt wall on the wall cells, floor elsewhere, in cell order.
    std::vector<TileData> ToTilePlan() const;

    bool IsWall(int32_t x, int32_t y) const override;
    bool IsOutside(int32_t x, int32_t y) const override { return cells.count({x, y}) == 0; }
    Ref<Rect> GetBounds() const override;
    bool IsInterior(int32_t x, int32_t y) const override { return !IsOutside(x, y) && !IsWall(x, y); }

    Cells cells;

private:
    template <class Map>
    void remap(Map&& map);
};

}  // namespace ossar
