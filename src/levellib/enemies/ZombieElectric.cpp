/*
 * Chooses where an electric zombie walks next from the side flags of the tile under it and the
 * stairs around it.
 */
#include "levellib/enemies/ZombieElectric.h"

#include "levellib/map/Level.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Util.h"

namespace ossar {

int32_t ZombieElectric::ChooseWireDirection() const {
    const Tile* tile = Level::GetTileAt(x, y);
    if (!tile || (tile->type != 20 && tile->type != 118)) return walkDirection;
    bool open[4] = {};
    int32_t openCount = 0;
    for (int32_t direction = 0; direction < 4; ++direction) {
        const Ref<Point> step = DirectionToPoint(direction);
        open[direction] =
            (tile->sideFlags & (1 << direction)) != 0 && !Level::IsStairsAt(x + step->x, y + step->y);
        if (open[direction]) ++openCount;
    }
    // Going straight on beats any turn.
    if (walkDirection >= 0 && walkDirection < 4 && open[walkDirection]) return walkDirection;
    int32_t chosen = -1;
    // The highest open direction wins, but the way back is taken only when it is the sole opening:
    // walking 3 with 0, 1 and 2 open gives 2.
    for (int32_t direction = 3; direction >= 0; --direction) {
        if (!open[direction]) continue;
        if (openCount == 1) return direction;
        if (direction != OppositeDirection(walkDirection)) {
            chosen = direction;
            break;
        }
    }
    if (openCount == 2) GameAssert(chosen != -1, u"ChooseWireDirection found no way on");
    return chosen;
}

}  // namespace ossar
