// Boss 5: the dead ringer with its four bells and two sarcophagi. This floor sets no hold.
#include <array>

#include "levellib/enemies/Bell.h"
#include "levellib/enemies/DeadRinger.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/game/GameData.h"
#include "levellib/population/BossArenas.h"

namespace ossar {

namespace {
constexpr ArenaLayout kArena{u"", -6, -17, 12, 11, 6, -5, 5, -16, -7};
}  // namespace

void CreateBossBattle5() {
    const Point torches[] = {{-2, -6}, {2, -6}, {-2, -17}, {2, -17}, {-6, -10}, {6, -10}};
    BuildArena(kArena, torches);
    // The cells run clockwise from the upper left. Their order matters: it sets each bell's
    // number, 1 to 4, and its place among the boss's arguments.
    const Point kBellCells[] = {{-3, -13}, {3, -13}, {3, -8}, {-3, -8}};
    std::array<Ref<Bell>, 4> bells;
    for (int32_t i = 0; i < 4; ++i)
        bells[static_cast<size_t>(i)] = ossar::New<Bell>()->New(kBellCells[i].x, kBellCells[i].y, i + 1);
    // All four bells exist before the boss, whose New takes them.
    for (const Ref<Bell>& bell : bells) Lit(bell);
    const int32_t c = RandomIntInRange(0, 1);
    // The boss starts on row -12, two columns left or right of the centre with equal chance.
    Lit(ossar::New<DeadRinger>()->New(c == 1 ? -2 : 2, -12, 1, bells[0], bells[1], bells[2], bells[3]));
    Lit(ossar::New<Sarcophagus>()->New(-5, -16, 1));
    Lit(ossar::New<Sarcophagus>()->New(5, -16, 1));
    GameData::GetNpcFlag(u"bossmaster");
}

}  // namespace ossar
