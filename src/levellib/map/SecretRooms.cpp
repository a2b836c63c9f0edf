#include "levellib/map/SecretRooms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RockCells.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
struct Size {
    int32_t x, y;
};
constexpr Size kSizes[4] = {{4, 4}, {3, 4}, {4, 3}, {3, 3}};

// Rock boxes larger than this are searched anchor by anchor.
constexpr int64_t kLargestRockBox = int64_t{1} << 22;

// The sizes' narrowest height: a block whose first column is no deeper holds no room of any size.
constexpr int32_t kShortest = 3;

bool tooShallow(const RockCells& rock, int64_t x, int64_t y) {
    return rock.SolidRunAt(x - 1, y - 1) <= kShortest;
}

// A room of `size` anchored at (x, y) has the nine cells around every centre (x .. x + size.x - 2,
// y .. y + size.y - 2) solid, that is the whole block from (x - 1, y - 1) to (x + size.x - 1,
// y + size.y - 1). It is cracked when a cell next to a centre is; with at least two centres
// along each side, every cell of the block is next to one.
Ref<SecretRoomData> roomAt(const RockCells& rock, int64_t x, int64_t y) {
    // shortest[k]: the shortest solid run down from the block's top row among its first k + 1
    // columns; a size fits when that of its size.x + 1 columns reaches size.y + 1 cells.
    constexpr int32_t kWidest = 4;  // of the sizes
    if (tooShallow(rock, x, y)) return nullptr;
    std::array<int32_t, kWidest + 1> shortest{};
    int32_t least = RockCells::kLongestRun;
    for (int32_t k = 0; k <= kWidest; ++k) {
        if (least > kShortest) least = std::min(least, rock.SolidRunAt(x - 1 + k, y - 1));
        shortest[static_cast<size_t>(k)] = least;
    }
    for (const Size& size : kSizes) {
        if (shortest[static_cast<size_t>(size.x)] <= size.y) continue;
        bool cracked = false;
        for (int64_t i = x - 1; i <= x + size.x - 1; ++i)
            for (int64_t j = y - 1; j <= y + size.y - 1; ++j) cracked = cracked || rock.IsCracked(i, j);
        return New<SecretRoomData>(SecretRoomData{static_cast<int32_t>(x - 1), static_cast<int32_t>(y - 1),
                                                  size.x, size.y, cracked});
    }
    return nullptr;
}

// The cell of every tile, in map order.
std::vector<Point> everyTile() {
    std::vector<Point> cells;
    levelState().tileMap.FindFirst([&cells](const Tile& tile) {
        cells.emplace_back(tile.x, tile.y);
        return false;
    });
    return cells;
}
}  // namespace

Ref<SecretRoomData> FindSecretRoomAt(int32_t x, int32_t y) {
    return roomAt(RockCells(int64_t{x} - 1, int64_t{y} - 1, int64_t{x} + 3, int64_t{y} + 3, kLargestRockBox),
                  x, y);
}

void CreateSecretRooms(int32_t count) {
    // The rock is read once; carving a room changes only the cells of its block, solid before, so
    // solid cells only ever become hollow. A room's anchor is solid when it is found (it is a
    // centre), hence solid at the first reading: the tiles met in map order that can anchor one
    // are the rock's first solid cells.
    RockCells rock(levelState().tileMap, kLargestRockBox);
    std::vector<Point> everyAnchor;
    if (!rock.HoldsCells()) everyAnchor = everyTile();
    const std::vector<Point>& anchors = rock.HoldsCells() ? rock.FirstSolidCells() : everyAnchor;
    RunState& run = runState();
    for (const Point& anchor : anchors) {
        // Most anchors fail on the first column of their block.
        if (rock.HoldsCells() && tooShallow(rock, anchor.x, anchor.y)) continue;
        const Ref<SecretRoomData> room =
            rock.HoldsCells() ? roomAt(rock, anchor.x, anchor.y) : FindSecretRoomAt(anchor.x, anchor.y);
        if (!room) continue;
        int32_t kind = 5;
        if (RandomIntInRange(0, 10) == 0 && room->w == 4 && room->h == 4 && !run.rockSecretRoomPlaced &&
            !room->cracked) {
            kind = 7;
            run.rockSecretRoomPlaced = true;
        }
        const bool carved = CreateRoomAt(room->x, room->y, room->w, room->h, kind, kTileDirtWall, 0, true);
        rock.Reread(room->x, room->y, int64_t{room->x} + room->w, int64_t{room->y} + room->h);
        if (!carved) continue;
        levelState().rooms.push_back(New<RoomData>(room->x, room->y, room->w, room->h, kind, false));
        if (--count < 1) return;
    }
    constexpr std::u16string_view warning = u"WARN: Failed to place secret rooms.";
    (void)warning;
}

}  // namespace ossar
