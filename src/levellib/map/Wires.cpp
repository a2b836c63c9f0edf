#include "levellib/map/Wires.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/population/TileHelpers.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
// What the route search knows of a cell: not yet looked at, passed over (not floor, or next to a
// wall and not the target), the source, or reached first by the step of direction d (kReached + d).
enum RouteMark : uint8_t { kUnseen, kPassedOver, kSource, kReached };

// The route search's marks over a box of cells, grown to take in every cell asked about: a
// route keeps to floor, so the box stays near the floor it crosses.
class RouteMarks {
public:
    explicit RouteMarks(const Point& centre) {
        left_ = int64_t{centre.x} - kMargin;
        top_ = int64_t{centre.y} - kMargin;
        width_ = height_ = 2 * kMargin + 1;
        marks_.assign(static_cast<size_t>(width_ * height_), kUnseen);
    }

    uint8_t& At(int32_t x, int32_t y) {
        if (!holds(x, y)) growTo(x, y);
        return marks_[static_cast<size_t>((int64_t{y} - top_) * width_ + (int64_t{x} - left_))];
    }

private:
    static constexpr int64_t kMargin = 16;

    bool holds(int32_t x, int32_t y) const {
        const int64_t column = int64_t{x} - left_, row = int64_t{y} - top_;
        return column >= 0 && column < width_ && row >= 0 && row < height_;
    }

    void growTo(int32_t x, int32_t y) {
        const int64_t left = std::min(left_, int64_t{x} - kMargin),
                      top = std::min(top_, int64_t{y} - kMargin);
        const int64_t right = std::max(left_ + width_, int64_t{x} + kMargin + 1);
        const int64_t bottom = std::max(top_ + height_, int64_t{y} + kMargin + 1);
        std::vector<uint8_t> marks(static_cast<size_t>((right - left) * (bottom - top)), kUnseen);
        for (int64_t row = 0; row < height_; ++row)
            std::copy_n(marks_.begin() + row * width_, width_,
                        marks.begin() + (row + top_ - top) * (right - left) + (left_ - left));
        marks_ = std::move(marks);
        left_ = left;
        top_ = top;
        width_ = right - left;
        height_ = bottom - top;
    }

    int64_t left_, top_, width_, height_;
    std::vector<uint8_t> marks_;
};

// The steps of the four directions: right, down, left, up.
std::array<Point, 4> fourSteps() {
    std::array<Point, 4> steps;
    for (int32_t direction = 0; direction < 4; ++direction) steps[direction] = *DirectionToPoint(direction);
    return steps;
}

// Marks the floor cells reached from the source, each with the step that first reached it, until
// the target is reached (or every reachable cell when it is not). A cell next to a wall is passed
// only when it is the target; the cheap questions come first, the answer is the same. The map
// does not change during the search, so a cell passed over once stays passed over.
void searchRoutes(const Point& source, const Point& target, const std::array<Point, 4>& steps,
                  RouteMarks& marks) {
    std::vector<Point> queue;
    marks.At(source.x, source.y) = kSource;
    queue.push_back(source);
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const Point c = queue[next];
        for (int32_t direction = 0; direction < 4; ++direction) {
            const Point n(c.x + steps[direction].x, c.y + steps[direction].y);
            uint8_t& mark = marks.At(n.x, n.y);
            if (mark != kUnseen) continue;
            const bool isTarget = PointsEqual(n, target);
            if (!Level::IsFloorAt(n.x, n.y) || (!isTarget && HasAdjacentWall(n.x, n.y))) {
                mark = kPassedOver;
                continue;
            }
            mark = static_cast<uint8_t>(kReached + direction);
            if (isTarget) return;
            queue.push_back(n);
        }
    }
}

void layWire(const Point& p, int32_t incoming, int32_t outgoing) {
    if (Level::IsStairsAt(p.x, p.y)) return;
    Tile* wire = Level::SetTileAt(p.x, p.y, kTileWireFloor, -1);
    if (incoming >= 0 && incoming <= 3) wire->AddSideFlag(incoming);
    if (outgoing >= 0 && outgoing <= 3) wire->AddSideFlag(outgoing);
}
}  // namespace

bool PlaceWire(const Point& source, const Point& target) {
    const std::array<Point, 4> steps = fourSteps();
    RouteMarks marks(source);
    searchRoutes(source, target, steps, marks);
    if (marks.At(target.x, target.y) < kSource) return false;
    Point p = target;
    int32_t incoming = -1;
    for (;;) {
        const uint8_t mark = marks.At(p.x, p.y);
        const bool atSource = mark == kSource;
        const Point step = atSource ? Point(0, 0) : steps[mark - kReached];
        const Point previous(p.x - step.x, p.y - step.y);
        const int32_t toPrevious = atSource ? -1 : DirectionFromDelta(previous.x - p.x, previous.y - p.y);
        layWire(p, incoming, toPrevious);
        if (atSource) break;
        incoming = OppositeDirection(toPrevious);
        p = previous;
    }
    return true;
}

void PlaceWiredDoor(const Point& point) {
    Tile* door = Level::SetTileAt(point.x, point.y, kTileWiredDoor, -1);
    for (int32_t direction = 0; direction < 3; ++direction) {
        const Ref<Point> n = point.Add(*DirectionToPoint(direction));
        if (Level::IsFloorAt(n->x, n->y)) door->AddSideFlag(direction);
    }
}

}  // namespace ossar
