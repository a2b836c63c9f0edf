// Costs of a floor's object store: registering and tearing down a floor's objects, and the
// tile map's lookup and walk, each beside the plain standard container doing the same work.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "levellib/enemies/Bat.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/tiles/Tile.h"

namespace {
using namespace ossar;

constexpr int32_t kTileSide = 200;  // 40,000 tiles
constexpr int32_t kEnemies = 500;
// Side of the floor used by the lookup and walk benchmarks, 14,400 tiles in all.
constexpr int32_t kFloorSide = 120;

// Registers 40,000 tiles and 500 enemies on the level lists, then tears the floor down.
void BM_RegisterAndTearDownFloor(benchmark::State& state) {
    GameInitGlobals();
    for (auto _ : state) {
        for (int32_t x = 0; x < kTileSide; ++x)
            for (int32_t y = 0; y < kTileSide; ++y) {
                Ref<Tile> tile = New<Tile>();
                tile->x = x;
                tile->y = y;
                levelLists().render.Add(tile);
            }
        for (int32_t i = 0; i < kEnemies; ++i) {
            Ref<Bat> bat = New<Bat>();
            bat->x = i;
            // The qualified name calls Enemy's own New, without virtual dispatch to an override in
            // a derived class.
            bat->Enemy::New();
        }
        DieAllNonPersistentEntities();
    }
    // Counts objects rather than floors: 40,500 per iteration, the same number as in the vector
    // baseline.
    state.SetItemsProcessed(state.iterations() * (kTileSide * kTileSide + kEnemies));
    GameInitGlobals();
}
BENCHMARK(BM_RegisterAndTearDownFloor)->Unit(benchmark::kMillisecond);

// The same objects pushed into a vector of shared pointers and cleared.
void BM_VectorOfSharedPointersBaseline(benchmark::State& state) {
    // Lives outside the timed loop. clear() drops the references but keeps the capacity, so the
    // vector grows only in the first iteration.
    std::vector<Ref<RenderableObject>> objects;
    for (auto _ : state) {
        for (int32_t x = 0; x < kTileSide; ++x)
            for (int32_t y = 0; y < kTileSide; ++y) {
                Ref<Tile> tile = New<Tile>();
                tile->x = x;
                tile->y = y;
                objects.push_back(tile);
            }
        for (int32_t i = 0; i < kEnemies; ++i) {
            Ref<Bat> bat = New<Bat>();
            bat->x = i;
            objects.push_back(bat);
        }
        objects.clear();
    }
    state.SetItemsProcessed(state.iterations() * (kTileSide * kTileSide + kEnemies));
}
BENCHMARK(BM_VectorOfSharedPointersBaseline)->Unit(benchmark::kMillisecond);

// The nested map holds raw pointers, which stay valid because tiles keeps a reference to each
// object. Dropping an entry from tiles could leave its pointer in nested dangling.
struct Floor {
    std::vector<Ref<Tile>> tiles;
    std::map<int32_t, std::map<int32_t, Tile*>> nested;
};

// A 120 x 120 floor in the tile map and in a nested std::map.
Floor& floor120() {
    // Runs once, on the first call, and also fills the global tile map as a side effect. Later
    // calls don't refill it, so code that empties that map afterwards would leave the tile map
    // benchmarks without tiles while the nested map stays full.
    static Floor floor = [] {
        GameInitGlobals();
        Floor made;
        for (int32_t x = 0; x < kFloorSide; ++x)
            for (int32_t y = 0; y < kFloorSide; ++y) {
                Ref<Tile> tile = New<Tile>();
                tile->x = x;
                tile->y = y;
                levelState().tileMap.Set(x, y, tile);
                made.nested[x][y] = tile.get();
                made.tiles.push_back(tile);
            }
        return made;
    }();
    return floor;
}

// Lookups over the floor and one cell beside it in every row.
void BM_GetTileAt(benchmark::State& state) {
    // Called for its side effect of filling the tile map, before timing starts.
    floor120();
    for (auto _ : state)
        for (int32_t x = -1; x < kFloorSide; x += 3)
            for (int32_t y = 0; y < kFloorSide; y += 7) benchmark::DoNotOptimize(Level::GetTileAt(x, y));
    // The two factors are the loop counts rounded up: x takes 41 values from -1 to 119 and y takes
    // 18 from 0 to 119, so one iteration makes 738 lookups. The 18 at x = -1 fall outside the
    // floor.
    state.SetItemsProcessed(state.iterations() * ((kFloorSide + 1 + 2) / 3) * ((kFloorSide + 6) / 7));
}
BENCHMARK(BM_GetTileAt);

void BM_NestedMapLookupBaseline(benchmark::State& state) {
    const auto& nested = floor120().nested;
    for (auto _ : state)
        for (int32_t x = -1; x < kFloorSide; x += 3)
            for (int32_t y = 0; y < kFloorSide; y += 7) {
                // find leaves the map unchanged on a miss. Column -1 doesn't exist, so its lookups
                // end here with a null tile.
                const auto column = nested.find(x);
                const Tile* tile = nullptr;
                if (column != nested.end()) {
                    const auto cell = column->second.find(y);
                    if (cell != column->second.end()) tile = cell->second;
                }
                benchmark::DoNotOptimize(tile);
            }
    state.SetItemsProcessed(state.iterations() * ((kFloorSide + 1 + 2) / 3) * ((kFloorSide + 6) / 7));
}
BENCHMARK(BM_NestedMapLookupBaseline);

void BM_WholeMapWalk(benchmark::State& state) {
    floor120();
    for (auto _ : state) {
        int64_t sum = 0;
        // Summing a value from both coordinates forces a read of each tile, so the walk can't be
        // reduced to stepping over pointers.
        levelState().tileMap.ForEach([&sum](const Ref<Tile>& tile) { sum += tile->x ^ tile->y; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFloorSide * kFloorSide);
}
BENCHMARK(BM_WholeMapWalk);

void BM_NestedMapWalkBaseline(benchmark::State& state) {
    const auto& nested = floor120().nested;
    for (auto _ : state) {
        int64_t sum = 0;
        // Visits columns in ascending x and cells in ascending y, and reads the coordinates from
        // the tile instead of the map keys, to match the work in BM_WholeMapWalk.
        for (const auto& [x, column] : nested)
            for (const auto& [y, tile] : column) sum += tile->x ^ tile->y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFloorSide * kFloorSide);
}
BENCHMARK(BM_NestedMapWalkBaseline);

}  // namespace
