// The hidden ambush of wights, ghasts, wraiths and poltergeists: they emerge when seen, and while
// a player is near they wait for a free, visible spot behind the nearest player.
#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
bool anyRevealItem() { return AnyPlayerHasMonocle() || AnyPlayerHasTelepathy() || AnyPlayerHasGlassTorch(); }

bool isFloorKind(const Tile& tile) {
    return static_cast<uint32_t>(tile.type) <= 24u ||
           (tile.type == kTileMetalDoor && tile.doorOpenBeat != -1);
}

// The ambush with the spot `offset` cells behind the nearest player, kept `minDistance` from
// every living player; `reveal` is the class's emergence test.
template <class Reveal>
void ambush(Enemy& enemy, int32_t offset, float minDistance, Reveal&& reveal) {
    if (enemy.IsVisible() || anyRevealItem()) reveal();
    if (enemy.deleted) return;
    const Player* closest = ClosestPlayerTo(enemy.x, enemy.y);
    if (!closest) return;
    const bool near = GetDistance(enemy.x, enemy.y, closest->x, closest->y) < 3.0f;
    if (!enemy.lurking && !(near && enemy.hidden)) return;
    enemy.lurking = true;
    const int32_t o = closest->lastX > closest->x ? offset : (closest->lastX < closest->x ? -offset : 0);
    const int32_t sx = closest->x + o;
    const int32_t sy = closest->y + o;
    Tile* tile = Level::GetTileAt(sx, sy);
    if (Level::IsSolidEntityAt(sx, sy, enemy.ignoreWalls) ||
        DistanceToClosestPlayer(sx, sy, false) < minDistance || !tile)
        return;
    if (!isFloorKind(*tile) || !tile->IsVisible()) return;
    enemy.lurking = false;
    enemy.x = sx;
    enemy.y = sy;
    reveal();
}

// While no reveal item is carried, a poltergeist stays hidden beside other enemies near the player.
bool enemiesAroundClosestPlayer(const Enemy& self) {
    const Player* closest = ClosestPlayerTo(self.x, self.y);
    if (!closest) return false;
    for (int32_t dx = -3; dx <= 3; ++dx)
        for (int32_t dy = -3; dy <= 3; ++dy) {
            const Ref<Enemy> other = Enemy::GetEnemyAt(closest->x + dx, closest->y + dy);
            if (other && !other->crateLike) return true;
        }
    return false;
}
}  // namespace

void Wight::CheckAmbush() {
    ambush(*this, 5, 5.0f, [this] { CheckHiddenReveal(false); });
}

Point Wight::GetMovementDirection() {
    CheckAmbush();
    return hidden || deleted ? Point(0, 0) : TargetClosestPlayer();
}

void Ghast::CheckAmbush() {
    ambush(*this, 5, 5.0f, [this] { CheckHiddenRevealOnce(false); });
}

void Wraith::CheckAmbush() {
    ambush(*this, 5, 5.0f, [this] { CheckHiddenReveal(false); });
}

void Poltergeist::CheckAmbush() {
    ambush(*this, 6, 6.0f, [this] {
        if (!anyRevealItem() && enemiesAroundClosestPlayer(*this)) return;
        CheckHiddenRevealOnce(false);
    });
}

}  // namespace ossar
