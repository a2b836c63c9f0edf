// Boss 2: death metal, four followers of the zone and bounce traps.
#include <cstdlib>

#include "levellib/enemies/DeathMetal.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/game/RunState.h"
#include "levellib/population/BossArenas.h"
#include "levellib/tiles/BounceTrap.h"

namespace ossar {

namespace {
constexpr ArenaLayout kArena{u"deathmetal", -6, -16, 12, 10, 6, -5, 5, -15, -7};

// The first id goes to the upper left and lower right followers, the second to the other two. In
// zone 3, 210 and 209 therefore each hold a diagonal. Zones outside 1 to 4 use the last pair.
std::pair<int32_t, int32_t> followerIds(int32_t zone) {
    switch (zone) {
        case 1:
            return {11, 11};
        case 2:
            return {112, 112};
        case 3:
            return {210, 209};
        case 4:
            return {319, 320};
        default:
            return {717, 719};
    }
}
}  // namespace

void CreateBossBattle2() {
    const Point torches[] = {{-2, -6}, {2, -6}};
    BuildArena(kArena, torches);
    // Only x is used, so the boss varies by column and stays on row -11.
    const Point d = RandomSide();
    Lit(ossar::New<DeathMetal>()->New(d.x, -11, 1));
    const auto [a, b] = followerIds(runState().currentZone);
    const auto follower = [](int32_t dx, int32_t y, bool mirrored, int32_t id) {
        const Point side = RandomSide();
        // For the upper pair a negative y is folded to positive: a base row of -15 with y = -1
        // gives -14, not -16. The lower pair may move either way from row -9.
        const int32_t sy = mirrored ? std::abs(side.y) : side.y;
        Lit(MakeEnemyByType(side.x + dx, sy + y, id));
    };
    follower(-3, -15, true, a);
    follower(3, -15, true, b);
    follower(-3, -9, false, b);
    follower(3, -9, false, a);
    PlaceHarderBossMinibosses(-5, 0, 4, 0);
    for (const Point& cell : {Point{-4, -11}, Point{4, -11}, Point{0, -14}, Point{-4, -14}, Point{4, -14},
                              Point{-4, -8}, Point{4, -8}})
        ossar::New<BounceTrap>()->New(cell.x, cell.y, kBounceOmni);
    HoldForBossFight();
}

}  // namespace ossar
