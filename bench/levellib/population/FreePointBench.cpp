// A free-point search that fails after all 999 tries on a 100 x 100 floor with 300 enemies and
// 200 traps, beside the same 1,998 draws with each candidate looked up in an unordered set of the
// occupied cells, and beside the plain search that walks the object lists for every candidate.
#include <benchmark/benchmark.h>

#include <set>
#include <unordered_set>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/population/FreePointSearch.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/SpikeTrap.h"

namespace {
using namespace ossar;

constexpr int32_t kSide = 100;
// The searched rectangle: its 25 x 20 interior holds the 300 enemies, then the 200 traps.
constexpr int32_t kLeft = 40;
constexpr int32_t kTop = 30;
const Rect kFull(kLeft, kTop, 26, 21);
const Rect kEmpty(5, 5, 10, 10);

uint64_t cellKey(int32_t x, int32_t y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

std::unordered_set<uint64_t> buildFloor() {
    GameInitGlobals();
    for (int32_t x = 0; x < kSide; ++x)
        for (int32_t y = 0; y < kSide; ++y) {
            const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            New<Tile>()->New(x, y, edge ? kTileDirtWall : kTileFloor, -1);
        }
    std::unordered_set<uint64_t> occupied;
    int32_t placed = 0;
    for (int32_t x = kLeft + 1; x < kLeft + 26; ++x)
        for (int32_t y = kTop + 1; y < kTop + 21; ++y, ++placed) {
            if (placed < 300) {
                Ref<Bat> bat = New<Bat>();
                bat->x = x;
                bat->y = y;
                bat->Enemy::New();
            } else {
                New<SpikeTrap>()->New(x, y);
            }
            occupied.insert(cellKey(x, y));
        }
    Level::AddExit(kSide - 2, kSide - 2, -3, -3);
    return occupied;
}

void BM_FreePointSearchFails(benchmark::State& state) {
    buildFloor();
    for (auto _ : state) {
        SeedRandom(1234);
        benchmark::DoNotOptimize(GetFreePointInRect(kFull, true, true, false));
    }
    GameInitGlobals();
}
BENCHMARK(BM_FreePointSearchFails)->Unit(benchmark::kMicrosecond);

void BM_BaselineDrawsAndUnorderedSet(benchmark::State& state) {
    const std::unordered_set<uint64_t> occupied = buildFloor();
    for (auto _ : state) {
        SeedRandom(1234);
        int32_t free = 0;
        for (int32_t i = 0; i < kFreePointTries; ++i) {
            const int32_t x = kFull.x + 1 + RandomIntInRange(0, kFull.w - 2);
            const int32_t y = kFull.y + 1 + RandomIntInRange(0, kFull.h - 2);
            free += occupied.count(cellKey(x, y)) == 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(free);
    }
    GameInitGlobals();
}
BENCHMARK(BM_BaselineDrawsAndUnorderedSet)->Unit(benchmark::kMicrosecond);

// Every new candidate tested against the object lists, as the search reads without its window.
void BM_PlainListWalkSearch(benchmark::State& state) {
    buildFloor();
    for (auto _ : state) {
        SeedRandom(1234);
        std::set<std::pair<int32_t, int32_t>> tried;
        int32_t free = 0;
        for (int32_t i = 0; i < kFreePointTries; ++i) {
            const int32_t x = kFull.x + 1 + RandomIntInRange(0, kFull.w - 2);
            const int32_t y = kFull.y + 1 + RandomIntInRange(0, kFull.h - 2);
            if (!tried.insert({x, y}).second) continue;
            if (Level::IsSolidEntityAt(x, y, false) || Enemy::GetEnemyAt(x, y)) continue;
            if (GetExitDestination(x, y)->x != -4 || Trap::GetTrapAt(x, y)) continue;
            ++free;
        }
        benchmark::DoNotOptimize(free);
    }
    GameInitGlobals();
}
BENCHMARK(BM_PlainListWalkSearch)->Unit(benchmark::kMicrosecond);

// The common case: the first candidate is free.
void BM_FreePointSearchFirstTry(benchmark::State& state) {
    buildFloor();
    for (auto _ : state) {
        SeedRandom(1234);
        benchmark::DoNotOptimize(GetFreePointInRect(kEmpty, true, true, false));
    }
    GameInitGlobals();
}
BENCHMARK(BM_FreePointSearchFirstTry)->Unit(benchmark::kMicrosecond);

}  // namespace
