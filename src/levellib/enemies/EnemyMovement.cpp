// The movement framework of every enemy: whether it acts on a beat, the step it chooses, and how
// the step is tried, carried out or turned into an attack.
#include <cstdlib>
#include <vector>

#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/MovementStatics.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RNG.h"
#include "levellib/player/FamiliarFixed.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
constexpr float kRevealDistance = 3.0f;
// After a reveal on beat 100, an unforced one that no player's item waives has to wait for beat
// 115, since 114 still falls within the spacing.
constexpr int32_t kRevealSpacing = 14;

int32_t manhattan(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    return GetManhattanDistance(ax, ay, bx, by);
}

bool isZero(const Point& p) { return p.x == 0 && p.y == 0; }

// Vertical change is tested first, so a diagonal step from (2, 2) to (3, 3) gives 3, not 0; an
// unchanged cell gives -1.
int32_t hitDirection(int32_t x, int32_t y, int32_t nx, int32_t ny) {
    if (ny > y) return 3;
    if (ny < y) return 1;
    if (nx > x) return 0;
    return nx < x ? 2 : -1;
}
}  // namespace

// Returns 0 when the step is refused, 1 when the entity now stands on the new cell, and 2 when
// occupants kept it where it was, even if none of them could be hit.
int32_t Entity::PerformMovement(int32_t nx, int32_t ny) {
    if (outOfPlay || !Level::GetTileAt(nx, ny)) return 0;
    if (Level::IsBlockedAt(nx, ny, isPlayer, ignoreWalls, false, runState().currentLevel > 3, false))
        return 0;
    const int32_t direction = hitDirection(x, y, nx, ny);
    const std::vector<Player*> players = GetPlayersAt(nx, ny);
    const Ref<Entity> follower = FindPositionedObjectAt(nx, ny);
    const Ref<FamiliarFixed> familiar = FamiliarFixed::GetFamiliarAt(nx, ny);
    const bool exitCell = GetExitDestination(nx, ny)->x != -4 && !IsSpecialExitAt(nx, ny);
    if ((players.empty() && !follower && !familiar) || isPlayer || passesThroughOccupants) {
        x = nx;
        y = ny;
        return 1;
    }
    for (Player* player : players) {
        if (exitCell || doesNotAttack) continue;
        Ref<Player> held = player->self<Player>();
        held->Hit(String(friendlyName), damagePerHit, direction, this, false, 0);
        AfterHitPlayer(held.get());
    }
    if (follower) follower->Die();
    if (familiar && players.empty())
        familiar->Hit(String(friendlyName), damagePerHit, direction, this, false, 0);
    return 2;
}

int32_t Enemy::Move() {
    const int32_t fear = gameStatics().fearCounter;
    // A wait also returns 3, which the pass counts as success, so MoveSucceed runs and the delay
    // goes down. Fear waives the wait for all but crateLike enemies.
    if (moveDelay >= 2 && (fear <= 0 || crateLike)) return 3;
    const bool flees = fear > 0 && !crateLike && !ImmuneToFear();
    const Point step = flees ? BasicFlee(false) : GetMovementDirection();
    if (isZero(step)) return 3;
    return TryMove(step.x, step.y);
}

int32_t Enemy::TryMove(int32_t dx, int32_t dy) {
    if (confusedUntilBeat > Audio::GetClosestBeatNum()) {
        dx = -dx;
        dy = -dy;
    }
    lastTryDirection = Point(dx, dy);
    const int32_t tx = x + dx;
    const int32_t ty = y + dy;
    const Ref<Enemy> other = GetEnemyAt(tx, ty);
    // 4 is no success, so the enemy stays eligible and a later pass of the same beat tries again,
    // by when the other enemy may have left. A player on the cell lets the step go on, so it can
    // become an attack.
    if (other && other->collides && other.get() != this && GetPlayersAt(tx, ty).empty()) return 4;
    return MoveImmediate(dx, dy, u"self");
}

int32_t Enemy::MoveImmediate(int32_t dx, int32_t dy, const String&) {
    if (const Ref<Trap> trap = Trap::GetTrapAt(x, y); trap && trap->pendingEntity.get().get() == this)
        trap->Trigger(this);
    lastX = x;
    lastY = y;
    // Liquid costs the enemy this step: the 0 leads to MoveFail, which sets liquidExempt, and a
    // completed step clears the flag below.
    if (IsInLiquid()) return 0;
    const int32_t result = PerformMovement(x + dx, y + dy);
    if (result == 0 || result == 2) return result;
    liquidExempt = false;
    // Tests the cell just entered; refused steps and attacks have already returned.
    if (Level::GetTileTypeAt(x, y) == kTileLava && !floating) Hit(u"LAVA", 999, -1, nullptr, false, 0);
    movedThisBeat = true;
    return 1;
}

void Enemy::MoveSucceed(bool attacked, bool) {
    // Must be set first, because CountDownMoveDelay reads it.
    attackedLastMove = attacked;
    CountDownMoveDelay();
}

void Enemy::CountDownMoveDelay() {
    // A delay pinned at 2 makes Move wait for as long as the hold lasts, unless fear waives the
    // delay.
    if (movementStatics().enemyHold) {
        moveDelay = 2;
        return;
    }
    if (!ignoreWalls && !attackedLastMove) {
        const Ref<Player> sought = target.get();
        // The delay freezes while the target phases inside a wall, unless the enemy ignores walls
        // or has just attacked.
        if (sought && sought->HasPhasing() && IsWallAt(sought->x, sought->y, false)) return;
    }
    // With beatsPerMove 2, a waited beat takes the delay from 2 to 1, and the beat on which the
    // enemy acts takes it to 0 and back to 2. The unsigned subtraction wraps instead of
    // overflowing.
    moveDelay = static_cast<int32_t>(static_cast<uint32_t>(moveDelay) - 1u);
    if (moveDelay <= 0) moveDelay = beatsPerMove;
}

void Enemy::MoveFail() {
    // Outside liquid a failed enemy keeps its delay, so one that was due to move is still due on
    // the next beat.
    if (!IsInLiquid()) return;
    liquidExempt = true;
    if (Level::IsLiquidAt(x, y)) Level::SplashLiquidAt(x, y, true);
    CountDownMoveDelay();
}

Point Enemy::GetMovementDirection() {
    switch (movementType) {
        case kMoveRandom:
            return BasicRandom(false, false);
        case kMoveBasicSeek:
            return TargetClosestPlayer();
        case kMoveBasicSeekNoTraps:
            return BasicSeekNoTraps();
        case kMoveSeekWithDiagonals:
            return SeekWithDiagonals();
        case kMoveRandomWithDiagonals:
            return RandomIncludeDiagonals(false, false);
        default:
            // A zero step makes Move return 3, so an enemy of another type stands still yet counts
            // as having acted.
            return Point(0, 0);
    }
}

// A call whose candidates are all refused retries without luck, then without the solidity test:
// the draw happens once, in the innermost call.
Point Enemy::randomStep(bool allowBlocked, bool ignoreLuck, int32_t directions) {
    // Ends after three rounds at the latest: with both tests dropped, no direction can be refused.
    // Each round rebuilds the list, so the draw covers the candidates of the last round alone.
    for (;;) {
        const bool luck = !ignoreLuck && AnyPlayerHasLuck();
        std::vector<Point> candidates;
        for (int32_t i = 0; i < directions; ++i) {
            const Ref<Point> d = DirectionToPoint(i);
            const int32_t cx = x + d->x;
            const int32_t cy = y + d->y;
            if (luck && !GetPlayersAt(cx, cy).empty()) continue;
            if (!allowBlocked && Level::IsSolidEntityAt(cx, cy, ignoreWalls)) continue;
            candidates.push_back(*d);
        }
        if (!candidates.empty()) {
            const int32_t k = RandomIntInRangeReplay(0, static_cast<int32_t>(candidates.size()) - 1, 0);
            return candidates[static_cast<size_t>(k)];
        }
        if (!ignoreLuck) {
            ignoreLuck = true;
        } else {
            GameAssert(!allowBlocked, u"BasicRandom: no direction");
            allowBlocked = true;
        }
    }
}

Point Enemy::BasicRandom(bool allowBlocked, bool ignoreLuck) {
    return randomStep(allowBlocked, ignoreLuck, 4);
}

Point Enemy::RandomIncludeDiagonals(bool allowBlocked, bool ignoreLuck) {
    return randomStep(allowBlocked, ignoreLuck, 8);
}

Point Enemy::TargetClosestPlayer() {
    Player* closest = ClosestTargetablePlayerTo(x, y, ignoreWalls);
    if (!closest) return Point(0, 0);
    // Remembered for CountDownMoveDelay, which looks at this player's cell.
    target = closest->self<Player>();
    return BasicSeekStep(closest->x, closest->y, closest->lastX, closest->lastY);
}

Point Enemy::BasicSeekStep(int32_t tx, int32_t ty, int32_t lastTx, int32_t lastTy) {
    if (manhattan(tx, ty, x, y) < 2 || manhattan(lastTx, lastTy, x, y) == 1)
        return GetAdjacentTileThatIsClosestToTarget(tx, ty, 0);
    return Point(0, 0);
}

Point Enemy::SeekWithDiagonals() {
    Player* closest = ClosestTargetablePlayerTo(x, y, ignoreWalls);
    if (!closest) return Point(0, 0);
    target = closest->self<Player>();
    return GetStepTowards(closest->x, closest->y);
}

namespace {
// The first strictly nearer candidate step, solid cells refused in the first pass only.
template <class Candidate>
Point stepTowards(const Entity& mover, int32_t tx, int32_t ty, Candidate&& allowed) {
    Point best(0, 0);
    // Starting from the mover's own distance admits only steps that bring it nearer, and ties keep
    // the first found. From (0, 0) to (2, 2) without diagonals, (0, 1) and (1, 0) both leave 3;
    // (0, 1) is met first and wins.
    int32_t bestDistance = GetManhattanDistance(tx, ty, mover.x, mover.y);
    // If the nearer cells are all solid, the second round picks one anyway, so the mover tries the
    // obstacle instead of getting a zero step.
    for (bool testSolid : {true, false}) {
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dy = -1; dy <= 1; ++dy) {
                if (!allowed(dx, dy)) continue;
                const int32_t cx = mover.x + dx;
                const int32_t cy = mover.y + dy;
                if (testSolid && Level::IsSolidEntityAt(cx, cy, mover.ignoreWalls)) continue;
                const int32_t d = GetManhattanDistance(tx, ty, cx, cy);
                if (d < bestDistance) {
                    best = Point(dx, dy);
                    bestDistance = d;
                }
            }
        if (!isZero(best)) break;
    }
    return best;
}
}  // namespace

Point Enemy::GetStepTowards(int32_t tx, int32_t ty) {
    return stepTowards(*this, tx, ty, [](int32_t, int32_t) { return true; });
}

Point Enemy::GetAdjacentTileThatIsClosestToTarget(int32_t tx, int32_t ty, int32_t) {
    return stepTowards(*this, tx, ty, [](int32_t dx, int32_t dy) { return (dx == 0) != (dy == 0); });
}

Point Enemy::BasicFlee(bool) {
    const Player* closest = ClosestPlayerTo(x, y);
    if (!closest) return Point(0, 0);
    const int32_t now = manhattan(closest->x, closest->y, x, y);
    // Takes the first direction that is free and strictly farther from the nearest player, without
    // a draw; a cornered enemy gets a zero step.
    for (int32_t i = 0; i < 4; ++i) {
        const Ref<Point> d = DirectionToPoint(i);
        const int32_t cx = x + d->x;
        const int32_t cy = y + d->y;
        if (!Level::IsSolidEntityAt(cx, cy, ignoreWalls) && manhattan(closest->x, closest->y, cx, cy) > now)
            return *d;
    }
    return Point(0, 0);
}

Point Enemy::BasicSeekNoTraps() {
    const Point step = TargetClosestPlayer();
    // The enemy waits rather than looking for a way round the trap; its target has already been
    // updated.
    if (!isZero(step) && Trap::GetTrapAt(x + step.x, y + step.y)) return Point(0, 0);
    return step;
}

void Enemy::CheckHiddenReveal(bool force) { revealHidden(force, false); }

void Enemy::CheckHiddenRevealOnce(bool force) { revealHidden(force, true); }

namespace {
// Something solid covers the enemy's cell besides the enemy itself.
bool solidUnder(Enemy& enemy) {
    // With its own collides flag off, the enemy can't be found as the solid thing on its cell; the
    // flag has to be restored before returning.
    const bool own = std::exchange(enemy.collides, false);
    const bool solid = Level::IsSolidEntityAt(enemy.x, enemy.y, true);
    enemy.collides = own;
    return solid;
}
}  // namespace

void Enemy::revealHidden(bool force, bool once) {
    if (AllPlayersHaveActed() || !hidden) return;
    MovementStatics& statics = movementStatics();
    const int32_t closest = Audio::GetClosestBeatNum();
    if (!force) {
        const bool seesHidden = AnyPlayerHasMonocle() || AnyPlayerHasTelepathy() || AnyPlayerHasGlassTorch();
        if (static_cast<int64_t>(closest) <= static_cast<int64_t>(statics.lastRevealBeat) + kRevealSpacing &&
            !seesHidden)
            return;
        // An enemy that would appear too close, in the far west or under something solid is
        // removed instead, with no coins. This path leaves lastRevealBeat alone, so it doesn't
        // hold up the next reveal.
        if (AnyPlayerInFarWest() || DistanceToClosestPlayer(x, y, false) <= kRevealDistance ||
            solidUnder(*this)) {
            coinsToDrop = 0;
            Die();
            return;
        }
    }
    hidden = false;
    lurking = false;
    // The once variant leaves the moveDelay of an enemy that already collides; otherwise the delay
    // is cleared so that it can act without waiting.
    if (!once || !collides) {
        collides = true;
        moveDelay = 0;
    }
    statics.lastRevealBeat = closest;
}

}  // namespace ossar
