// Boss 9: the fortissimole on its stage, with skeletons before it and the zone's followers.
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/EnemyPlacementMoves.h"
#include "levellib/enemies/Fortissimole.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/BossArenas.h"
#include "levellib/population/BossEntryRoom.h"

namespace ossar {

namespace {
constexpr ArenaLayout kArena{u"fortissimole", -7, -16, 14, 9, 4, -6, 6, -14, -7};
constexpr int32_t kStageTileset = 5;
constexpr int32_t kStageRow = -15;
// One tile type for each of the eleven stage cells, left to right; the loop in CreateBossBattle9
// relies on that length.
constexpr int32_t kStageTypes[] = {115, 113, 113, 113, 112, 112, 112, 113, 113, 113, 115};

// (a, b) near the arena's middle, (m, n) further up, by zone.
struct FollowerIds {
    int32_t a, b, m, n;
};

FollowerIds followerIds(int32_t zone, int32_t runFlags) {
    // Zones below 1 are caught here because the default branch below would otherwise give them the
    // ids meant for zone 5 and up.
    if (zone < 1) return {0, 0, 0, 0};
    switch (zone) {
        case 1:
            return {11, 11, 11, 11};
        case 2:
            return {103, 103, 108, 108};
        case 3:
            return {205, 206, 211, 213};
        case 4: {
            const int32_t id = (runFlags & 0x8) != 0 ? 308 : 304;
            return {id, id, 307, 307};
        }
        default:
            return {717, 717, 704, 704};
    }
}

// Each follower asks for its own side offset, so a side of (1, 0) with (-4, -9) gives the cell
// (-3, -9).
void followerAt(int32_t dx, int32_t dy, int32_t id) {
    const Point side = RandomSide();
    Lit(MakeEnemyByType(side.x + dx, side.y + dy, id));
}
}  // namespace

void CreateBossBattle9() {
    BeginBossMap();
    Level::SetTilesInRect(Rect(-8, -17, 16, 11), 100, 109);
    CreateBossEntryRoom(kArena.entryName, kStageTileset);
    CarveArena(kArena, kStageTileset);
    // The five cells between the torches at x = -3 and x = 3 are set after CarveArena, so that
    // they replace what it laid in row -7.
    for (int32_t x = -2; x <= 2; ++x) Level::SetTileAt(x, -7, 0, -1);
    const Point torches[] = {{-3, -7}, {3, -7}, {-7, -10}, {7, -10}, {-2, -16}, {2, -16}};
    FinishArena(kArena, torches);
    // Index i maps to x = i - 5, so the stage runs from x = -5 to 5 and the three 112 tiles fall
    // on x = -1, 0 and 1.
    for (int32_t i = 0; i < 11; ++i) Level::SetTileAt(i - 5, kStageRow, kStageTypes[i], -1);
    // The boss's column is drawn before the skeletons and followers are placed; moving this draw
    // would change the results of later ones.
    const int32_t c = RandomIntInRange(-2, 2);
    ossar::New<Fortissimole>()->New(c, kStageRow, 1);
    PlaceFortissimoleSkeletons();
    const RunState& run = runState();
    const FollowerIds ids = followerIds(run.currentZone, run.runFlags);
    followerAt(-4, -9, ids.a);
    followerAt(4, -9, ids.b);
    followerAt(-5, -13, ids.m);
    followerAt(5, -13, ids.n);
    PlaceHarderBossMinibosses(-5, 0, 4, 0);
    HoldForBossFight();
}

}  // namespace ossar
