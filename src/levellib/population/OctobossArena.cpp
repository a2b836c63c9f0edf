// Boss 4: the octoboss in a pool that fills the upper arena.
#include "levellib/enemies/Octoboss.h"
#include "levellib/map/Level.h"
#include "levellib/population/BossArenas.h"

namespace ossar {

namespace {
constexpr ArenaLayout kArena{u"octoboss", -6, -15, 12, 9, 6, -5, 5, -14, -7};
constexpr int32_t kWater = 4;
}  // namespace

void CreateBossBattle4() {
    const Point torches[] = {{-2, -6}, {2, -6}, {-2, -15}, {2, -15}, {-6, -10}, {6, -10}};
    BuildArena(kArena, torches);
    for (int32_t x = -5; x <= 5; ++x)
        for (int32_t y = -14; y <= -11; ++y) Level::SetTileAt(x, y, kWater, -1);
    Lit(ossar::New<Octoboss>()->New(0, -14, 1));
    PlaceHarderBossMinibosses(-5, 0, 4, 0);
    HoldForBossFight();
}

}  // namespace ossar
