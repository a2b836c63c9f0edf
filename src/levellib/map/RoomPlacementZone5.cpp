// Zone 5: rooms set along the wall runs of the central hall, with wired doors.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/Wires.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/ThreadStorage.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
Rect spanning(const Point& a, const Point& b) {
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

Point along(const Point& start, const Point& step, int32_t k) {
    return Point(start.x + k * step.x, start.y + k * step.y);
}

bool farEnoughFromFirstRoom(const Rect& rect, int32_t minDistance) {
    const Ref<RoomData>& first = levelState().firstRoom;
    return !first || first->GetRect()->CornerDistance(rect) >= minDistance;
}

// Level::IsRoomAreaFree for the rooms beside one wall run, answered line by line across the run:
// the rooms of neighbouring positions share all but one of their lines, so each line is read from
// the map once. A room's area is free when its two end lines hold nothing but dirt wall and its
// other lines hold nothing but dirt wall at their ends. Lines need a run and a facing one step
// across each other; other runs ask the map for the whole area.
class RunAreas {
public:
    // The lines at run positions first to last, each from the run out to the depth.
    RunAreas(const Point& start, const Point& run, const Point& out, int32_t depth, int32_t first,
             int32_t last)
        : start_(start),
          run_(run),
          out_(out),
          near_(std::min(0, depth)),
          far_(std::max(0, depth)),
          first_(first) {
        const auto isStep = [](const Point& p) { return std::abs(p.x) + std::abs(p.y) == 1; };
        byLines_ = isStep(run) && isStep(out) && run.x * out.x + run.y * out.y == 0;
        if (byLines_) lines_.assign(static_cast<size_t>(last - first + 1), Line{});
    }

    // The area over the run positions a to b (either order), which is the rectangle given.
    bool Free(int32_t a, int32_t b, const Rect& area) {
        if (!byLines_) return Level::IsRoomAreaFree(area);
        const int32_t lo = std::min(a, b), hi = std::max(a, b);
        if (!line(lo).endFree || !line(hi).endFree) return false;
        for (int32_t k = lo + 1; k < hi; ++k)
            if (!line(k).innerFree) return false;
        return true;
    }

private:
    struct Line {
        bool known = false;
        bool endFree = false;    // empty or dirt wall throughout
        bool innerFree = false;  // empty, or dirt wall at its two ends
    };

    const Line& line(int32_t k) {
        Line& line = lines_[static_cast<size_t>(k - first_)];
        if (line.known) return line;
        line = {true, true, true};
        // A tile other than dirt wall settles both answers.
        for (int32_t m = near_; m <= far_ && line.endFree; ++m) {
            const int32_t type =
                Level::GetTileTypeAt(start_.x + k * run_.x + m * out_.x, start_.y + k * run_.y + m * out_.y);
            if (type == kTileNone) continue;
            line.endFree = type == kTileDirtWall;
            line.innerFree = line.innerFree && line.endFree && (m == near_ || m == far_);
        }
        return line;
    }

    Point start_, run_, out_;
    int32_t near_, far_, first_;
    bool byLines_;
    // Kept between searches, which run one at a time, for its storage.
    static std::vector<Line>& keptLines() {
        return ThreadStorage::Kept<std::vector<Line>, struct PortalLines>();
    }
    std::vector<Line>& lines_ = keptLines();
};
}  // namespace

Ref<RoomWithDoor> FindRoomAtPortal(const PortalSeg& seg, int32_t w, int32_t h, int32_t minDistance) {
    const Ref<Point> run = seg.GetRunVector();
    const Ref<Point> out = seg.GetFacingVector();
    const int32_t n = seg.length;
    const Point p0 = seg.start;
    const bool horizontal = run->y == 0;
    const int32_t d = horizontal ? h : w;
    const int32_t e = horizontal ? w : h;
    if (n + e <= 5) return nullptr;
    // The room and door of each candidate, kept between calls for its storage; only the one drawn
    // becomes a room.
    auto& candidates = ThreadStorage::Kept<std::vector<std::pair<Rect, Rect>>, struct PortalCandidates>();
    candidates.clear();
    RunAreas areas(p0, *run, *out, d, std::min(3 - e, 3), std::max(n - 3, n + e - 3));
    for (int32_t i = 3; i <= n + e - 3; ++i) {
        const Point far = along(along(p0, *run, i - e), *out, d);
        const Rect rect = spanning(along(p0, *run, i), far);
        if (!areas.Free(i - e, i, rect) || !farEnoughFromFirstRoom(rect, minDistance)) continue;
        for (int32_t j = 1; j <= n - 2; ++j) {
            const Rect door = spanning(along(p0, *run, j), along(p0, *run, j + 2));
            if (rect.ContainsClearOfCorners(door)) candidates.emplace_back(rect, door);
        }
    }
    if (candidates.empty()) return nullptr;
    const auto& [rect, door] =
        candidates[static_cast<size_t>(RandomIntInRange(0, static_cast<int32_t>(candidates.size()) - 1))];
    return New<RoomWithDoor>(rect, door);
}

Ref<RoomWithDoor> PlaceRoomZone5(StackEx3& segs, int32_t w, int32_t h, int32_t minDistance, int32_t kind) {
    segs.Shuffle(true);
    for (int32_t i = 0; i < segs.Length(); ++i) {
        Ref<RoomWithDoor> room = FindRoomAtPortal(*segs.Get(i), w, h, minDistance);
        if (!room) continue;
        CreateRoomZone5(*room, kind);
        return room;
    }
    return nullptr;
}

void CreateRoomZone5(const RoomWithDoor& room, int32_t kind) {
    const Rect& r = *room.rect;
    // The game's "Placing room" log line is not kept: nothing reads it.
    if (kind == 3) {
        CreateRoomPlain(r.x, r.y, r.w, r.h, 3);
        placementHooks().placeShopItemsAt(r.x, r.y, room.door.get());
    } else {
        Level::SetTilesInRect(r, kTileFloor, kTileDirtWall);
        Level::SetTilesInRect(*room.door, kTileDoor, -1);
        PlaceWiredDoor(*room.door->Center());
    }
    levelState().rooms.push_back(New<RoomData>(r.x, r.y, r.w, r.h, kind, false));
}

}  // namespace ossar
