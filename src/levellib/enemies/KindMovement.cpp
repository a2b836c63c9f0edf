// The own movement of bats, blademasters, clones, dragons, nightmares, skeletons and the
// armadillo's charge check.
#include <cstdlib>

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/FamiliarFixed.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
const Point kNoStep(0, 0);

Point stepOf(int32_t direction) { return *DirectionToPoint(direction); }

// Strictly below, so confusion has ended once the closest beat equals confusedUntilBeat.
bool confused(const Entity& e) { return Audio::GetClosestBeatNum() < e.confusedUntilBeat; }

// The facing that a kept step gives: 0 right, 2 left, else 1 down, 3 up; unchanged for (0, 0).
void faceAlong(const Point& step, int32_t& facing) {
    // x is tested before y, so a diagonal step such as (1, -1) faces right.
    if (step.x > 0)
        facing = 0;
    else if (step.x < 0)
        facing = 2;
    else if (step.y > 0)
        facing = 1;
    else if (step.y < 0)
        facing = 3;
}

// Kept shield step: a shield that is not fixed walks its direction, else the seek step, kept.
Point shieldStep(Enemy& enemy, bool shieldFixed, int32_t shieldDirection, Ref<Point>& kept) {
    // Returns without touching kept, so the point from an earlier seek step stays stored.
    if (!shieldFixed) return stepOf(shieldDirection);
    const Point step = enemy.TargetClosestPlayer();
    kept = NewPoint(step.x, step.y);
    return step;
}

void afterShieldStep(bool& skipFacing, const Ref<Point>& kept, int32_t& facing) {
    // The flag is spent on one move: that move leaves the facing alone and the next may turn it
    // again.
    if (skipFacing) {
        skipFacing = false;
        return;
    }
    if (kept) faceAlong(*kept, facing);
}
}  // namespace

// At level 4 the bat goes for a player right beside it, trying right, left, down and up in that
// order; the first occupied side wins. If any player has luck, this search is skipped and only the
// random step remains.
Point Bat::GetMovementDirection() {
    if (level == 4) {
        if (!AnyPlayerHasLuck()) {
            for (const Point& side : {Point(1, 0), Point(-1, 0), Point(0, 1), Point(0, -1)})
                if (!GetPlayersAt(x + side.x, y + side.y).empty()) return side;
        }
        return BasicRandom(false, false);
    }
    // With the reversal described at confusedUntilBeat, a seeking step leads away from the player.
    if (confused(*this)) return TargetClosestPlayer();
    return Enemy::GetMovementDirection();
}

Point Blademaster::GetMovementDirection() {
    // The step opposite to valueA is taken only if nothing solid is on that cell; otherwise even a
    // ready blademaster seeks the closest player.
    if (ready) {
        const Point back = stepOf(OppositeDirection(valueA));
        if (!Level::IsSolidEntityAt(x + back.x, y + back.y, false)) return back;
    }
    return TargetClosestPlayer();
}

void Blademaster::MoveSucceed(bool attacked, bool stayed) {
    const Point back = stepOf(OppositeDirection(valueA));
    // The extra cell is granted only after a real step, neither an attack nor a stay, that was the
    // backward one GetMovementDirection offers while ready.
    if (!attacked && !stayed && ready && lastTryDirection.Equals(back)) {
        // Mirrors the previous cell across the present one to get the next cell in line: with
        // lastX 4 and x 5, lx is 2 * 5 - 4 = 6.
        const int32_t lx = 2 * x - lastX;
        const int32_t ly = 2 * y - lastY;
        const int32_t direction = DirectionFromDelta(lx - x, ly - y);
        const std::vector<Player*> players = GetPlayersAt(lx, ly);
        for (Player* player : players)
            player->Hit(String(friendlyName), damagePerHit * 2, direction, this, false, 0);
        if (const Ref<FamiliarFixed> familiar = FamiliarFixed::GetFamiliarAt(lx, ly))
            familiar->Hit(String(friendlyName), damagePerHit * 2, direction, this, false, 0);
        // The player list dates from before the hits, so a cell that held a player is not entered
        // even if the hit has emptied it.
        if (!Level::IsSolidEntityAt(lx, ly, false) && players.empty()) {
            x = lx;
            y = ly;
        }
        ready = false;
        valueA = -1;
        attackedLastMove = false;
        CountDownMoveDelay();
    }
    // A move that stayed in place keeps ready and valueA, so the backward step can still be tried
    // next time.
    if (!stayed) {
        ready = false;
        valueA = -1;
    }
    // Also reached after the extra cell, since that branch does not return; x and y may by now be
    // two cells from the start.
    Enemy::MoveSucceed(attacked, stayed);
}

Point Clone::GetMovementDirection() {
    const Player* current = PlayerAt(gameStatics().firstPlayerIndex);
    if (!current) return kNoStep;
    const int32_t direction = current->GetBeatValue();
    // Only 0 to 7 are directions; with any other beat value the clone stands still. A valid one is
    // turned round, so a player going right makes it step left.
    if (direction < 0 || direction > 7) return kNoStep;
    return stepOf(OppositeDirection(direction));
}

Point Dragon::GetMovementDirection() {
    // Wandering needs flagA set and awake clear; either change sends the dragon on to the tests
    // below.
    if (flagA && !awake) return BasicRandom(true, false);
    if ((level == 2 || level == 3) && fireState != 0) return kNoStep;
    return TargetClosestPlayer();
}

void Dragon::MoveSucceed(bool attacked, bool stayed) {
    // Takes a level 2 or 3 dragon with a positive fireState on to frame 7 and state 2, unless it
    // attacked, is held or fearCounter is 0 or more. The limit of 6 stops the step from repeating
    // while the frame is still 7.
    if ((level == 2 || level == 3) && holdCount <= 0 && gameStatics().fearCounter < 0 && !attacked &&
        fireState > 0 && frameOverride <= 6) {
        frameOverride = 7;
        fireState = 2;
    }
    Enemy::MoveSucceed(attacked, stayed);
}

Point Nightmare::GetMovementDirection() {
    if (!flagA || awake) return TargetClosestPlayer();
    return BasicRandom(true, false);
}

void Nightmare::MoveSucceed(bool attacked, bool stayed) {
    // The first move that does not stay in place ends the random wandering: with flagA clear,
    // GetMovementDirection seeks the player even when awake is false.
    if (!stayed) flagA = false;
    Enemy::MoveSucceed(attacked, stayed);
}

bool Nightmare::IsVisible() {
    Tile* tile = Level::GetTileAt(x, y);
    // A lit tile shows the nightmare by itself; the inherited test decides only for the rest.
    if (tile && tile->IsLit()) return true;
    return Enemy::IsVisible();
}

Point Skeleton::GetMovementDirection() {
    // Comes first so that neither branch below moves a skeleton still in the wall. After that, a
    // clear flagA means walking along headDirection, and a set one lets flagB choose between
    // standing and seeking.
    if (emergingFromWall) return kNoStep;
    if (!flagA) return stepOf(headDirection);
    return flagB ? kNoStep : TargetClosestPlayer();
}

Point ArmoredSkeleton::GetMovementDirection() {
    return shieldStep(*this, shieldFixed, shieldDirection, shieldPoint);
}

void ArmoredSkeleton::MoveSucceed(bool attacked, bool stayed) {
    // The common handling runs first, so a facing taken from the kept step is the one that
    // remains.
    Enemy::MoveSucceed(attacked, stayed);
    afterShieldStep(flagA, shieldPoint, facing);
}

Point SkeletonKnight::GetMovementDirection() {
    return shieldStep(*this, shieldFixed, shieldDirection, shieldPoint);
}

void SkeletonKnight::MoveSucceed(bool attacked, bool stayed) {
    // Same order as for the armored skeleton: common handling, then the facing.
    Enemy::MoveSucceed(attacked, stayed);
    afterShieldStep(flagA, shieldPoint, facing);
}

namespace {
constexpr int32_t kChargeReach = 6;

// Whether the cells strictly between the armadillo and (px, py) along the step are free.
bool clearBetween(const Entity& from, int32_t px, int32_t py) {
    // Needs a straight or exactly diagonal line, otherwise the unit steps would miss the target.
    // From (2, 2) to (5, 5), n is 3 and the cells (3, 3) and (4, 4) are tested; for neighbours n
    // is 1, no cell is tested and the answer is true.
    const int32_t n = std::max(std::abs(px - from.x), std::abs(py - from.y));
    const int32_t sx = (px > from.x) - (px < from.x);
    const int32_t sy = (py > from.y) - (py < from.y);
    for (int32_t i = 1; i < n; ++i)
        if (Level::IsSolidEntityAt(from.x + sx * i, from.y + sy * i, false)) return false;
    return true;
}

int32_t diagonalDirection(int32_t dx, int32_t dy) {
    // Called only with both deltas non-zero, as CheckCharge handles straight lines first. For
    // example, (-2, -2) gives 6 and (2, -2) gives 7.
    if (dx < 0) return dy < 0 ? 6 : 5;
    return dy < 0 ? 7 : 4;
}
}  // namespace

void Armadillo::CheckCharge(const Player& player, bool announce) {
    const int32_t px = player.x;
    const int32_t py = player.y;
    // Widened to 64 bits before subtracting so that distant coordinates cannot overflow.
    const int64_t dx = static_cast<int64_t>(px) - x;
    const int64_t dy = static_cast<int64_t>(py) - y;
    int32_t found = -1;
    bool inLine = false;
    if (dx == 0 && std::llabs(dy) <= kChargeReach) {
        inLine = true;
        // A blocked line returns before the assignment at the end, so the stored direction stays
        // as it was; a player out of line or out of reach resets it to -1.
        if (!clearBetween(*this, px, py)) return;
        // A player on the armadillo's own cell also ends up here and gives 1.
        found = py < y ? 3 : 1;
    } else if (dy == 0 && std::llabs(dx) <= kChargeReach) {
        inLine = true;
        if (!clearBetween(*this, px, py)) return;
        found = px < x ? 2 : 0;
    } else if (level == 3 && std::llabs(dx) == std::llabs(dy) && std::llabs(dx) <= kChargeReach) {
        // Only level 3 charges diagonally, and the reach of 6 counts cells along one axis.
        inLine = true;
        if (!clearBetween(*this, px, py)) return;
        found = diagonalDirection(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
    }
    if (!inLine) found = -1;
    (announce ? rollDirection : nextRollDirection) = found;
}

}  // namespace ossar
