// The outer border and the secret-room search on a finished 60 x 60 floor, beside one plain
// walk over the same tiles that reads each tile's eight neighbours.
#include <benchmark/benchmark.h>

#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/SecretRooms.h"
#include "levellib/runtime/Random.h"

namespace {
using namespace ossar;

constexpr int32_t kSide = 60;

// Rock with a grid of rooms carved into it, as a builder leaves it before its border.
void buildFloor() {
    GameInitGlobals();
    SeedRandom(77);
    runState().currentZone = 4;  // no room area
    for (int32_t x = 0; x < kSide; ++x)
        for (int32_t y = 0; y < kSide; ++y) New<Tile>()->New(x, y, kTileDirtWall, -1);
    for (int32_t x = 2; x + 8 < kSide; x += 14)
        for (int32_t y = 2; y + 7 < kSide; y += 13) CreateRoomAt(x, y, 8, 7, 0, kTileDirtWall, 0, false);
}

void BM_CreateIndestructibleBorder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        buildFloor();
        state.ResumeTiming();
        CreateIndestructibleBorder();
    }
    GameInitGlobals();
}
BENCHMARK(BM_CreateIndestructibleBorder)->Unit(benchmark::kMillisecond);

void BM_CreateSecretRooms(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        buildFloor();
        CreateIndestructibleBorder();
        state.ResumeTiming();
        CreateSecretRooms(1000);  // more than fit: every anchor is tried
    }
    GameInitGlobals();
}
BENCHMARK(BM_CreateSecretRooms)->Unit(benchmark::kMillisecond);

void BM_PlainNeighbourWalk(benchmark::State& state) {
    buildFloor();
    CreateIndestructibleBorder();
    for (auto _ : state) {
        int64_t occupied = 0;
        levelState().tileMap.ForEach([&occupied](const Ref<Tile>& tile) {
            for (int32_t dx = -1; dx <= 1; ++dx)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    if ((dx != 0 || dy != 0) && Level::GetTileAt(tile->x + dx, tile->y + dy)) ++occupied;
        });
        benchmark::DoNotOptimize(occupied);
    }
    GameInitGlobals();
}
BENCHMARK(BM_PlainNeighbourWalk)->Unit(benchmark::kMillisecond);

}  // namespace
