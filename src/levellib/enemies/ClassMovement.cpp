// The movement of the enemy kinds that replace the framework's operations.
#include <cmath>

#include "levellib/enemies/BatMiniboss.h"
#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"
#include "levellib/tiles/TileLighting.h"

namespace ossar {

namespace {
// Chooses the step these enemy kinds ask for and changes their state once the move has succeeded
// or failed. The step is read from stored state (a phase, a walk or charge direction, a shown
// flag) or from where the closest player is, and a zero step means standing still. MoveSucceed and
// MoveFail prepare the state the next choice reads, then or first hand on to Enemy. Directions 0,
// 1, 2 and 3 are +x, +y, -x and -y.
Point stepOf(int32_t direction) { return *DirectionToPoint(direction); }

float lengthOf(const Point& p) { return GetDistance(0, 0, p.x, p.y); }

const Point kNoStep(0, 0);
}  // namespace

// Slime.

Point Slime::PatternStep() const {
    // The steps of a full cycle add up to zero, so a slime whose moves all land ends where it
    // began. Level 6, for example, passes through (1, 0), (0, 1) and (1, 1) and is back at (0, 0).
    static const Point kSquare[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static const Point kLevel4[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    static const Point kLevel5[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    static const Point kLevel6[4] = {{1, 0}, {-1, 1}, {1, 0}, {-1, -1}};
    static const Point kLevel7[4] = {{1, 0}, {-1, 1}, {-1, 0}, {1, -1}};
    static const Point kLevel8[8] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}};
    // The unsigned cast keeps the index in range for a negative phase too: -1 becomes 4294967295,
    // which gives 3.
    const auto c4 = static_cast<size_t>(static_cast<uint32_t>(phase) % 4u);
    switch (level) {
        case 2:
            return (phase & 1) == 0 ? Point(0, -1) : Point(0, 1);
        case 3:
            return kSquare[c4];
        case 4:
            return kLevel4[c4];
        case 5:
            return kLevel5[c4];
        case 6:
            return kLevel6[c4];
        case 7:
            return kLevel7[c4];
        case 8:
            return kLevel8[static_cast<uint32_t>(phase) % 8u];
        default:
            return kNoStep;
    }
}

void Slime::MoveSucceed(bool attacked, bool stayed) {
    // An attack or a stay leaves the phase alone, so PatternStep offers the same step again.
    if (!attacked && !stayed) ++phase;
    Enemy::MoveSucceed(attacked, stayed);
}

void Slime::MoveFail() {
    if (level == 4 || level == 5) {
        const Point step = PatternStep();
        Tile* tile = Level::GetTileAt(x + step.x, y + step.y);
        if (tile && tile->IsOrdinaryWall(false, false, false) && tile->digResistance <= 2) {
            // Each diagonal step is hit along one of its two straight parts. At level 4, phase 1
            // steps (-1, 1) and hits with 1, which is +y; at level 5, phase 0 steps (-1, 1) and
            // hits with 2, which is -x. These tables must stay in step with those in PatternStep.
            static const int32_t kLevel4Directions[4] = {0, 1, 2, 3};
            static const int32_t kLevel5Directions[4] = {2, 1, 0, 3};
            const auto c4 = static_cast<size_t>(static_cast<uint32_t>(phase) % 4u);
            const int32_t direction = level == 4 ? kLevel4Directions[c4] : kLevel5Directions[c4];
            // The reference keeps the tile alive until Hit returns, even if the hit takes it off
            // the map.
            Ref<Tile> held = tile->self<Tile>();
            held->Hit(String(friendlyName), 2, direction, nullptr, false, 0);
        }
    }
    Enemy::MoveFail();
}

// Zombie.

Point Zombie::GetMovementDirection() { return stepOf(walkDirection); }

void Zombie::MoveFail() {
    Enemy::MoveFail();
    // Set after the common handling so that these values are the ones that stand: a wait of 2,
    // then the way back.
    moveDelay = 2;
    walkDirection = OppositeDirection(walkDirection);
}

// Harpy.

Point Harpy::GetMovementDirection() {
    Player* closest = ClosestTargetablePlayerTo(x, y, false);
    if (!closest) return kNoStep;
    target = closest->self<Player>();
    if (GetDistance(x, y, closest->x, closest->y) <= 1.0f) return TargetClosestPlayer();
    const int32_t m = GetManhattanDistance(closest->x, closest->y, x, y);
    Point best = kNoStep;
    for (int32_t dx = -3; dx <= 3; ++dx)
        for (int32_t dy = -3; dy <= 3; ++dy) {
            // Leaves a diamond of cells up to three steps away: (2, 1) is tried, (2, 2) is not.
            if (std::abs(dx) + std::abs(dy) > 3) continue;
            const int32_t cx = x + dx;
            const int32_t cy = y + dy;
            // A landing cell must be free, in sight and without a player; striking a player is
            // left to TargetClosestPlayer.
            if (Level::IsSolidEntityAt(cx, cy, false) || !GetPlayersAt(cx, cy).empty() ||
                !HasLineOfSight(x, y, cx, cy))
                continue;
            const Point candidate(dx, dy);
            // m stays the harpy's own distance, so a later cell that beats it replaces an earlier
            // one and the scan order matters. With the player at (5, 0) from the harpy and open
            // floor, m is 5 and the scan ends on (3, 0).
            if (GetManhattanDistance(cx, cy, closest->x, closest->y) < m ||
                lengthOf(candidate) < lengthOf(best))
                best = candidate;
        }
    return best.Equals(kNoStep) ? TargetClosestPlayer() : best;
}

// Minotaur.

int32_t Minotaur::FindChargeDirection(int32_t px, int32_t py) const {
    // A charge needs the target in the same row or column, at most six cells off, with no solid
    // entity on the way. The target's own cell is tested too: at distance 3, cells 1, 2 and 3 must
    // pass.
    if (px != x && py != y) return -1;
    const int32_t n = GetManhattanDistance(px, py, x, y);
    if (n > 6) return -1;
    const int32_t d = DirectionFromDelta(px - x, py - y);
    const Point step = stepOf(d);
    for (int32_t i = 1; i <= n; ++i)
        if (Level::IsSolidEntityAt(x + step.x * i, y + step.y * i, false)) return -1;
    return d;
}

Point Minotaur::GetMovementDirection() {
    // Counts the steps to sit out after an attack. MoveSucceed sets 2, so two calls give no step,
    // and the second of them clears the frame.
    if (valueA > 0) {
        if (valueA-- == 1) frameOverride = -1;
        return kNoStep;
    }
    if (chargeDirection == -1) {
        Player* closest = ClosestPlayerTo(x, y);
        if (!closest) return kNoStep;
        int32_t d = FindChargeDirection(closest->x, closest->y);
        if (d == -1) {
            // If the player's present cell gives no lane, the position from GetBeatPosition gets a
            // second try.
            const Ref<Point> seen = closest->GetBeatPosition();
            d = FindChargeDirection(seen->x, seen->y);
        }
        if (d == -1) return TargetClosestPlayer();
        chargeDirection = d;
        return stepOf(d);
    }
    // Unless confused, a running charge follows the last actual movement: lastX 4 and x 5 give
    // direction 0. If neither coordinate changed, the direction is kept.
    if (Audio::GetClosestBeatNum() >= confusedUntilBeat) {
        if (lastX < x)
            chargeDirection = 0;
        else if (x < lastX)
            chargeDirection = 2;
        else if (lastY < y)
            chargeDirection = 1;
        else if (y < lastY)
            chargeDirection = 3;
    }
    return chargeDirection >= 0 && chargeDirection <= 3 ? stepOf(chargeDirection) : kNoStep;
}

void Minotaur::MoveSucceed(bool attacked, bool stayed) {
    if (attacked) {
        valueA = 2;
        chargeDirection = -1;
        frameOverride = GetBeatFractionPhase() + 5;
    }
    Enemy::MoveSucceed(attacked, stayed);
}

// Electric zombie.

Point ZombieElectric::GetMovementDirection() {
    stopped = false;
    // A turn back costs a step: the zombie stands until MoveSucceed moves pendingDirection into
    // walkDirection.
    if (pendingDirection != -1) return kNoStep;
    const int32_t type = Level::GetTileTypeAt(x, y);
    // Off the wire, rests and steps take turns. A rest sets stopped, MoveSucceed copies it to
    // altFrames, and altFrames lets the next call walk.
    if (type == kTileWireFloor || type == kTileWiredDoor || altFrames) return stepOf(walkDirection);
    stopped = true;
    return kNoStep;
}

namespace {
void takeWireDirection(ZombieElectric& zombie) {
    // A choice that reverses the walk is put off; any other is taken at once. Walking 0, a choice
    // of 2 becomes pending, while 1 replaces the direction.
    const int32_t c = zombie.ChooseWireDirection();
    if (c == OppositeDirection(zombie.walkDirection) && c != -1) {
        zombie.pendingDirection = c;
    } else {
        zombie.walkDirection = c;
    }
}
}  // namespace

void ZombieElectric::MoveSucceed(bool attacked, bool stayed) {
    altFrames = stopped;
    stopped = false;
    // The pending turn must be taken first, because takeWireDirection compares its choice with
    // walkDirection.
    if (pendingDirection != -1) {
        walkDirection = pendingDirection;
        pendingDirection = -1;
    }
    takeWireDirection(*this);
    Enemy::MoveSucceed(attacked, stayed);
}

void ZombieElectric::MoveFail() {
    altFrames = false;
    // Reversed before choosing, so the way that was just blocked now counts as the turn back and
    // has to wait.
    walkDirection = OppositeDirection(walkDirection);
    takeWireDirection(*this);
    Enemy::MoveFail();
}

// Ghost.

bool Ghost::UpdateShown() {
    // The first pass finds the smallest distance to a living player, counting the previous cell of
    // one still in motion. The second compares the players at that distance with their stored
    // values: from 3 to 4 shows the ghost, from 3 to 2 hides it, and no change leaves it. If two
    // players disagree, moving away wins.
    const int32_t count = std::min(gameStatics().numPlayers, static_cast<int32_t>(playerDistances.size()));
    float nearest = 999999.0f;
    for (int32_t i = 0; i < count; ++i) {
        const Player* p = PlayerAt(i);
        if (!IsLivingPlayer(p)) continue;
        nearest = std::min(nearest, GetDistance(x, y, p->x, p->y));
        if (!p->IsAtRest()) nearest = std::min(nearest, GetDistance(x, y, p->lastX, p->lastY));
    }
    bool movedAway = false;
    for (int32_t i = 0; i < count; ++i) {
        const Player* p = PlayerAt(i);
        if (!IsLivingPlayer(p)) continue;
        const float now = GetDistance(x, y, p->x, p->y);
        const bool isNearest =
            now <= nearest || (!p->IsAtRest() && GetDistance(x, y, p->lastX, p->lastY) <= nearest);
        float& stored = playerDistances[static_cast<size_t>(i)];
        if (isNearest && now > stored) movedAway = true;
        if (isNearest && now < stored) shown = false;
        stored = now;
    }
    if (movedAway) shown = true;
    return movedAway;
}

Point Ghost::GetMovementDirection() { return shown ? TargetClosestPlayer() : kNoStep; }

int32_t Ghost::Move() {
    // Must come before the move, since GetMovementDirection reads shown.
    UpdateShown();
    if (moveDelay < 2 || (gameStatics().fearCounter > 0 && !crateLike)) return Enemy::Move();
    for (int32_t i = 0; i < std::min(gameStatics().numPlayers, 4); ++i)
        if (const Player* p = PlayerAt(i); IsLivingPlayer(p))
            playerDistances[static_cast<size_t>(i)] = GetDistance(x, y, p->x, p->y);
    return 3;
}

// Bat miniboss.

Point BatMiniboss::GetMovementDirection() {
    // The end beat is exclusive: with 20, beat 19 still targets the closest player and beat 20
    // returns to the common choice.
    if (Audio::GetClosestBeatNum() < confusedUntilBeat) return TargetClosestPlayer();
    return Enemy::GetMovementDirection();
}

}  // namespace ossar
