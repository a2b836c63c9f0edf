/*
 * Steers the generator and checks finished maps for tests. A seed for one wanted draw is computed
 * by running a generator step backwards, while a condition on several draws needs a search. The
 * map checks read the global level state, so the floor must be built before they run.
 */
#include "levellib/map/MapHelpers.h"

#include <gtest/gtest.h>

#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"

namespace ossar::test {

namespace {
// Newton's iteration modulo 2^32. An odd number is its own inverse in the low 3 bits, and each
// round doubles the correct bits (3, 6, 12, 24, 48), so five rounds cover all 32.
uint32_t inverseOfMultiplier() {
    const uint32_t a = 1664525u;
    uint32_t inverse = a;
    for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
    return inverse;
}
}  // namespace

int32_t SeedBeforeDraw(uint32_t draw24) {
    // A draw is the state without its low 8 bits, so any of 256 states would do; this takes the
    // one ending in zeros.
    const uint32_t next = draw24 << 8;
    return static_cast<int32_t>((next - 1013904223u) * inverseOfMultiplier());
}

int32_t FindSeed(int32_t count, const std::function<bool(const std::vector<uint32_t>&)>& test) {
    for (uint32_t seed = 1; seed < 1'000'000u; ++seed) {
        std::vector<uint32_t> draws;
        uint32_t state = seed;
        for (int32_t i = 0; i < count; ++i) {
            state = lcgNext(state);
            draws.push_back(state >> 8);
        }
        if (test(draws)) return static_cast<int32_t>(seed);
    }
    // The failure is recorded without throwing, and the caller still gets a usable seed.
    ADD_FAILURE() << "no seed found";
    return 1;
}

void SetFloor(int32_t zone, int32_t level) {
    runState().currentZone = zone;
    runState().currentLevel = level;
}

void ExpectEnclosedFloor() {
    levelState().tileMap.ForEach([](const Ref<Tile>& tile) {
        if (!tile->IsFloor()) return;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                EXPECT_NE(Level::GetTileAt(tile->x + dx, tile->y + dy), nullptr)
                    << "open neighbour of " << tile->x << ", " << tile->y;
    });
}

void ExpectTypesKept() {
    const TileMap& map = levelState().tileMap;
    EXPECT_TRUE(map.EveryTileOnItsCell());
    for (int32_t c = 0; c < map.ColumnCount(); ++c)
        for (int32_t r = 0; r < map.RowCount(c); ++r) {
            const Tile& tile = map.TileAt(c, r);
            EXPECT_EQ(tile.x, map.ColumnX(c));
            EXPECT_EQ(tile.y, map.RowY(c, r));
            EXPECT_EQ(map.TypeAt(map.ColumnX(c), map.RowY(c, r)), tile.type)
                << "at " << tile.x << ", " << tile.y;
        }
}

}  // namespace ossar::test
