/*
 * Applies the tile under a player who is neither deleted nor flying. Ice only records the next
 * move for later, while hot coals hit at once.
 */
#include "levellib/game/Audio.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
bool standsOn(const Player& player, int32_t tileType) {
    const Tile* tile = Level::GetTileAt(player.x, player.y);
    return tile && tile->type == tileType;
}

// Subtracts in unsigned arithmetic, because signed overflow would be undefined.
int32_t wrappingDifference(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

void Player::ApplyFloorHazards() {
    const bool grounded = !deleted && !flying;
    const int32_t actionBeat = Audio::GetClosestBeatNumEx(false);
    // Ice: a player who moved this beat keeps sliding the same way while the way is free.
    if (grounded && standsOn(*this, kTileIce) && (beatValue != -1 || lastActionBeat == actionBeat)) {
        // Having gone from x 3 to x 4, the player slides on towards x 5 if that cell is free.
        const int32_t direction =
            DirectionFromDelta(wrappingDifference(x, lastX), wrappingDifference(y, lastY));
        const Ref<Point> step = DirectionToPoint(direction);
        if (!Level::IsBlockedAt(x + step->x, y + step->y, true, false, false, false, false)) {
            pendingMoveDirection = direction;
            // Counts the slide as this beat's action, so PlayersHaveMovedThisBeat does not wait
            // for the player.
            lastActionBeat = actionBeat;
        }
    }
    int32_t beat = Audio::GetClosestBeatNum();
    // With enemy moves pending at beat 8, a hotCoalBeat of 7 prevents the hit.
    if (beatClock().pendingEnemyMoves > 0) beat -= 1;
    if (grounded && standsOn(*this, kTileHotCoal) && hotCoalBeat < beat)
        Hit(u"hotCoal", 2, -1, nullptr, false, 1);
}

}  // namespace ossar
