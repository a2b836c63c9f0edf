// A free-form room: a set of cells whose outer ring is its wall.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "levellib/map/CellBox.h"
#include "levellib/map/RoomBase.h"
#include "levellib/tiles/TileData.h"

namespace ossar {

class BlobRoom : public RoomBase {
public:
    // Cells ordered by x, then y, each once.
    using Cells = std::vector<std::pair<int32_t, int32_t>>;

    void AddRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void AddCell(int32_t x, int32_t y);
    void RemoveCell(int32_t x, int32_t y);
    void MirrorX(int32_t a);
    // A quarter turn about p: a step right becomes a step up.
    void RotateAbout(const Point& p);
    void Translate(const Point& p);
    // Dirt wall on the wall cells, floor elsewhere, in cell order.
    std::vector<TileData> ToTilePlan() const;

    const Cells& GetCells() const { return cells(); }
    // The interior cells in cell order, listed on the first call after a change.
    const std::vector<Point>& GetInteriorCells() const;
    // One draw over the listed interior cells; null without a draw when there are none.
    Ref<Point> GetRandomInteriorPoint() const override;
    bool IsWall(int32_t x, int32_t y) const override;
    bool IsOutside(int32_t x, int32_t y) const override;
    Ref<Rect> GetBounds() const override;
    bool IsInterior(int32_t x, int32_t y) const override;

private:
    // What each cell of the cells' box is, laid out on the first question after a change: the
    // walk and the searches ask about each cell many times. A box too large to lay out leaves
    // the questions to the sorted cells.
    enum CellKind : uint8_t { kOutsideCell, kWallCell, kInteriorCell };
    struct Shape {
        int32_t left = 999999999, top = 999999999, right = -999999999, bottom = -999999999;
        CellBox box;
        std::vector<uint8_t> kinds;
        bool interiorListed = false;
        std::vector<Point> interior;
    };
    template <class Map>
    void remap(Map&& map);
    // After cells were added or moved: the cells are put in order, and repeats dropped, when next
    // read. A hallway is turned several times before it is read.
    void changed();
    const Cells& cells() const;
    bool holds(int32_t x, int32_t y) const;
    const Shape& shape() const;
    // From the sorted cells: whether a cell of the blob has a neighbour outside it.
    bool hasNeighbourOutside(int32_t x, int32_t y) const;
    // The kind of a cell of the laid-out box, or -1 when the box is not laid out.
    int32_t laidOutKind(int32_t x, int32_t y) const;

    mutable Cells cells_;
    mutable bool ordered_ = true;
    mutable bool shapeKnown_ = false;
    mutable Shape shape_;
};

}  // namespace ossar
