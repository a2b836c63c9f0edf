#include "levellib/map/Wires.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/population/TileHelpers.h"
#include "levellib/runtime/ThreadStorage.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Tile.h"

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
// every target is reached (or every reachable cell when one is not); answers each target's mark.
// A cell next to a wall is passed over, but a target there is reached all the same: the search for
// that target alone would stop at it, and until then it goes as this one. The cheap questions
// come first, the answer is the same. The map does not change during the search, so a cell passed
// over once stays passed over.
std::vector<uint8_t> searchRoutes(const Point& source, const std::vector<Point>& targets,
                                  const std::array<Point, 4>& steps, RouteMarks& marks) {
    std::vector<uint8_t> reached(targets.size(), kUnseen);
    size_t unreached = targets.size();
    const auto reach = [&](const Point& cell, uint8_t mark) {
        for (size_t i = 0; i < targets.size(); ++i) {
            if (reached[i] != kUnseen || !PointsEqual(targets[i], cell)) continue;
            reached[i] = mark;
            --unreached;
        }
    };
    // Kept between searches, which run one at a time: a search of a large room need not grow it.
    auto& queue = ThreadStorage::Kept<std::vector<Point>, struct WireSearchQueue>();
    queue.clear();
    marks.At(source.x, source.y) = kSource;
    reach(source, kSource);
    queue.push_back(source);
    for (std::size_t next = 0; next < queue.size() && unreached > 0; ++next) {
        const Point c = queue[next];
        for (int32_t direction = 0; direction < 4 && unreached > 0; ++direction) {
            const Point n(c.x + steps[direction].x, c.y + steps[direction].y);
            uint8_t& mark = marks.At(n.x, n.y);
            if (mark != kUnseen) continue;
            const uint8_t step = static_cast<uint8_t>(kReached + direction);
            if (!Level::IsFloorAt(n.x, n.y)) {
                mark = kPassedOver;
                continue;
            }
            reach(n, step);
            if (HasAdjacentWall(n.x, n.y)) {
                mark = kPassedOver;
                continue;
            }
            mark = step;
            queue.push_back(n);
        }
    }
    return reached;
}

void layWire(const Point& p, int32_t incoming, int32_t outgoing) {
    if (Level::IsStairsAt(p.x, p.y)) return;
    Tile* wire = Level::SetTileAt(p.x, p.y, kTileWireFloor, -1);
    if (incoming >= 0 && incoming <= 3) wire->AddSideFlag(incoming);
    if (outgoing >= 0 && outgoing <= 3) wire->AddSideFlag(outgoing);
}
}  // namespace

namespace {
// Lays the wire from the target back along the marks to the source; the target's own mark is
// given, as a target beside a wall is passed over in the marks.
void layRoute(const Point& target, uint8_t targetMark, const std::array<Point, 4>& steps, RouteMarks& marks) {
    Point p = target;
    uint8_t mark = targetMark;
    int32_t incoming = -1;
    for (;;) {
        const bool atSource = mark == kSource;
        const Point step = atSource ? Point(0, 0) : steps[mark - kReached];
        const Point previous(p.x - step.x, p.y - step.y);
        const int32_t toPrevious = atSource ? -1 : DirectionFromDelta(previous.x - p.x, previous.y - p.y);
        layWire(p, incoming, toPrevious);
        if (atSource) break;
        incoming = OppositeDirection(toPrevious);
        p = previous;
        mark = marks.At(p.x, p.y);
    }
}

// The wire to each target reached, in the targets' order; whether each was reached.
std::vector<bool> placeWires(const Point& source, const std::vector<Point>& targets) {
    const std::array<Point, 4> steps = fourSteps();
    RouteMarks marks(source);
    const std::vector<uint8_t> reached = searchRoutes(source, targets, steps, marks);
    std::vector<bool> placed(targets.size(), false);
    for (size_t i = 0; i < targets.size(); ++i) {
        if (reached[i] == kUnseen) continue;
        layRoute(targets[i], reached[i], steps, marks);
        placed[i] = true;
    }
    return placed;
}
}  // namespace

bool PlaceWire(const Point& source, const Point& target) { return placeWires(source, {target})[0]; }

void PlaceWires(const Point& source, const std::vector<Point>& targets) {
    // A route turns its cells into wire floor, which no search tells from floor, but for the
    // source: a source wall would become floor, so each search then needs the map of its turn.
    if (IsWallAt(source.x, source.y, false)) {
        for (const Point& target : targets) PlaceWire(source, target);
        return;
    }
    placeWires(source, targets);
}

void PlaceWiredDoor(const Point& point) {
    Tile* door = Level::SetTileAt(point.x, point.y, kTileWiredDoor, -1);
    for (int32_t direction = 0; direction < 3; ++direction) {
        const Ref<Point> n = point.Add(*DirectionToPoint(direction));
        if (Level::IsFloorAt(n->x, n->y)) door->AddSideFlag(direction);
    }
}

}  // namespace ossar
