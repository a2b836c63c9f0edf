/*
 * Spreads enemies over a shuffled list of points so that the kinds stay evenly used. Before each
 * pick only the kinds with the lowest use count are enabled, and the weights decide among those;
 * every run of seven points therefore uses each kind once.
 */
#include "levellib/population/WeightedEnemies.h"

#include <algorithm>
#include <array>

#include "levellib/enemies/Devil.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/Gorgon.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/population/EnemyMakers.h"
#include "levellib/population/WeightedPicker.h"

namespace ossar {

namespace {
// Gorgon(2) from floor 2 on when R(0, 2) = 0, else Gorgon(1); no draw on floor 1.
Ref<Enemy> makeGorgon(int32_t x, int32_t y) {
    const bool strong = runState().currentLevel >= 2 && RandomIntInRange(0, 2) == 0;
    return ossar::New<Gorgon>()->New(x, y, strong ? 2 : 1);
}

struct WeightedKind {
    int32_t weight;
    Maker make;
};

// The position in this list is the picker's index and the index into the use counts, so all three
// must stay in step.
constexpr std::array<WeightedKind, 7> kKinds{{
    {100, DrawnUpToFloor<ElectricMage, 3>},
    {50, Fixed<WaterBall, 1>},
    {50, makeGorgon},
    {200, DrawnUpToFloor<Skull, 3>},
    {100, DrawnUpToFloor<EvilEye, 2>},
    {100, DrawnUpToFloor<Orc, 3>},
    {100, DrawnUpToFloor<Devil, 2>},
}};
}  // namespace

void PlaceWeightedEnemies(StackEx2& points) {
    points.Shuffle(true);
    WeightedPicker picker;
    for (const WeightedKind& kind : kKinds) picker.Add(kind.weight);
    std::array<int32_t, kKinds.size()> uses{};
    for (const Ref<Point>& point : points) {
        int32_t least = 999;
        for (int32_t used : uses) least = std::min(least, used);
        // The first point picks from a total of 700. If that gives the skull, its 200 drops out
        // and the second point picks from 500.
        for (size_t k = 0; k < uses.size(); ++k)
            picker.enabled.Set(static_cast<int32_t>(k), uses[k] == least);
        const auto k = static_cast<size_t>(picker.Pick(true));
        ++uses[k];
        kKinds[k].make(point->x, point->y);
    }
}

void PlaceWeightedEnemiesAtPoint(int32_t x, int32_t y) {
    StackEx2 points;
    points.Push(NewPoint(x, y));
    PlaceWeightedEnemies(points);
}

}  // namespace ossar
