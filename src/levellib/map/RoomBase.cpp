/*
 * Finds a room's floor cells and wall runs by asking its virtual cell tests over its bounds, so
 * the same code serves different room shapes. GetPortalSegs walks the cells once for each side,
 * and RunCollector joins consecutive qualifying cells into segments. The default
 * GetRandomInteriorPoint picks from the list that GetInteriorPoints builds.
 */
#include "levellib/map/RoomBase.h"

#include "levellib/map/RoomCellKinds.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// One side of a room: where the outside lies and where the floor lies, seen from a wall cell.
struct Side {
    bool byRows;
    int32_t outX, outY;
    // A runDirection of 0 is a run along x, 1 a run along y.
    int32_t runDirection, facing;
};

constexpr Side kSides[4] = {
    {true, 0, -1, 0, 3},   // top walls
    {false, 1, 0, 1, 0},   // right walls
    {true, 0, 1, 0, 1},    // bottom walls
    {false, -1, 0, 1, 2},  // left walls
};

class RunCollector {
public:
    explicit RunCollector(StackEx3& result) : result_(result) {}
    void Visit(bool qualifies, int32_t x, int32_t y, const Side& side) {
        if (qualifies) {
            if (open_) {
                ++open_->length;
            } else {
                open_ = New<PortalSeg>();
                open_->New(x, y, side.runDirection, side.facing);
            }
        } else if (open_) {
            // A run is stored only when a cell that does not qualify follows it; one still open
            // after the last cell would be lost.
            result_.Push(open_);
            open_.reset();
        }
    }

private:
    StackEx3& result_;
    Ref<PortalSeg> open_;
};
}  // namespace

Ref<Point> RoomBase::GetRandomInteriorPoint() const {
    const StackEx2 points = GetInteriorPoints();
    if (points.Length() == 0) return nullptr;
    return points.Get(RandomIntInRange(0, points.Length() - 1));
}

StackEx2 RoomBase::GetInteriorPoints() const {
    StackEx2 points;
    const Ref<Rect> b = GetBounds();
    // Both ends are included: x = 3 and w = 4 visit columns 3 to 7.
    for (int32_t i = b->x; i <= b->x + b->w; ++i)
        for (int32_t j = b->y; j <= b->y + b->h; ++j)
            if (IsInterior(i, j)) points.Push(NewPoint(i, j));
    return points;
}

StackEx3 RoomBase::GetPortalSegs() const {
    StackEx3 result;
    RunCollector runs(result);
    const Ref<Rect> b = GetBounds();
    // The walk goes one cell past the bounds, so a run reaching their edge meets a cell that is no
    // wall and closes before the next row or column starts.
    const int32_t x0 = b->x - 1, x1 = b->x + b->w + 1, y0 = b->y - 1, y1 = b->y + b->h + 1;
    // One more cell of margin keeps both neighbours of every walked cell inside the box, where a
    // stepped index could otherwise wrap into another row.
    RoomCellKinds cells(*this, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    // The walk steps through the box by index; a box too large to lay out has none.
    const int64_t first = cells.IndexOf(x0, y0), width = cells.Width();
    for (const Side& side : kSides) {
        const int32_t outerFirst = side.byRows ? y0 : x0, outerLast = side.byRows ? y1 : x1;
        const int32_t innerFirst = side.byRows ? x0 : y0, innerLast = side.byRows ? x1 : y1;
        const int64_t outerStep = side.byRows ? width : 1, innerStep = side.byRows ? 1 : width;
        const int64_t outStep = side.outY * width + side.outX;
        for (int32_t o = outerFirst; o <= outerLast; ++o) {
            int64_t index = first + (o - outerFirst) * outerStep;
            for (int32_t i = innerFirst; i <= innerLast; ++i, index += innerStep) {
                const int32_t x = side.byRows ? i : o, y = side.byRows ? o : i;
                const int64_t at = first < 0 ? -1 : index;
                const bool qualifies =
                    cells.IsWallAt(at, x, y) &&
                    cells.IsOutsideAt(first < 0 ? -1 : at + outStep, x + side.outX, y + side.outY) &&
                    cells.IsInteriorAt(first < 0 ? -1 : at - outStep, x - side.outX, y - side.outY);
                runs.Visit(qualifies, x, y, side);
            }
        }
    }
    return result;
}

}  // namespace ossar
