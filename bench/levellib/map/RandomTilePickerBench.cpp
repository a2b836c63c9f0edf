// Picks of a wall of one of two kinds on a 60 x 40 floor: dirt walls in every other of the first
// 45 columns, shop walls in every other of the middle 30, as sparse as a deep floor's torch
// walls are (a dozen tries a pick; whether a try lands in a column holding its kind is a coin
// toss).
#include <benchmark/benchmark.h>

#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/map/RandomTilePicker.h"
#include "levellib/runtime/Random.h"

namespace {
using namespace ossar;

constexpr int32_t kWidth = 60;
constexpr int32_t kHeight = 40;
constexpr int32_t kPicks = 1000;

int32_t typeAt(int32_t x, int32_t y) {
    const int32_t cell = x * kHeight + y;
    if (x % 2 == 1) return kTileFloor;
    if (x >= 15 && x < 45 && cell % 9 == 5) return kTileShopWall;
    return x < 45 && (cell % 11 == 3 || cell % 5 == 1) ? kTileDirtWall : kTileFloor;
}

void BM_PickWallsOfEitherKind(benchmark::State& state) {
    GameInitGlobals();
    for (int32_t x = 0; x < kWidth; ++x)
        for (int32_t y = 0; y < kHeight; ++y) New<Tile>()->New(x, y, typeAt(x, y), -1);
    RandomTilePicker picker(levelState());
    int32_t seed = 1;
    for (auto _ : state) {
        SeedRandom(seed++);
        // No tile is ever handed over marked, so every pick is one search.
        picker.PickEitherRepeatedly(kPicks, {kTileDirtWall, kTileShopWall}, true,
                                    [](Tile& tile) { benchmark::DoNotOptimize(&tile); });
    }
    state.SetItemsProcessed(state.iterations() * kPicks);
    GameInitGlobals();
}
BENCHMARK(BM_PickWallsOfEitherKind)->Unit(benchmark::kMicrosecond);

}  // namespace
