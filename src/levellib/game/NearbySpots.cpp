/*
 * Searches outward from a tile for the first cell that nothing occupies, testing tile, solid
 * entity, living player and object in that order. The object test shares GetObjectAt with outside
 * callers, which walks the render list and returns the first match.
 */
#include "levellib/game/NearbySpots.h"

#include <array>

#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
struct Offset {
    int32_t dx;
    int32_t dy;
};

// The order is the preference: the cell itself, its side neighbours, the diagonals, then two cells
// away. Around (5,5), if (5,5) and (4,5) are taken and (6,5) is free, the result is (6,5).
constexpr std::array<Offset, 13> kSpotOffsets{{{0, 0},
                                               {-1, 0},
                                               {1, 0},
                                               {0, -1},
                                               {0, 1},
                                               {-1, -1},
                                               {1, -1},
                                               {-1, 1},
                                               {1, 1},
                                               {-2, 0},
                                               {2, 0},
                                               {0, -2},
                                               {0, 2}}};

bool livingPlayerAt(int32_t x, int32_t y) {
    for (const Ref<MobileEntity>& player : gameStatics().players)
        if (player && !player->markedToDie && player->x == x && player->y == y) return true;
    return false;
}

bool isFreeSpot(int32_t x, int32_t y, bool skipBorder) {
    return Level::GetTileAt(x, y) && !Level::IsSolidEntityAt(x, y, skipBorder) && !livingPlayerAt(x, y) &&
           !GetObjectAt(x, y, false);
}
}  // namespace

Ref<Point> FindNearbyFreeSpot(int32_t x, int32_t y, bool skipBorder) {
    for (const Offset& offset : kSpotOffsets) {
        const int32_t px = x + offset.dx;
        const int32_t py = y + offset.dy;
        if (isFreeSpot(px, py, skipBorder)) return NewPoint(px, py);
    }
    return nullptr;
}

Ref<RenderableObject> GetObjectAt(int32_t x, int32_t y, bool includeFlagged) {
    for (const Ref<RenderableObject>& object : levelLists().render.ToArray()) {
        // With includeFlagged false, objects that have collides set are passed over, so they never
        // make isFreeSpot fail through this test.
        if (!includeFlagged && object->collides) continue;
        if (object->IsOnTile(x, y)) return object;
    }
    return nullptr;
}

}  // namespace ossar
