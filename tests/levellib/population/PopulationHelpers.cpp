/*
 * Adds rooms to the shared level state and finds, by trying seeds in order, one that makes a
 * wanted run of random draws come out.
 */
#include "levellib/population/PopulationHelpers.h"

#include <gtest/gtest.h>

#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"

namespace ossar::test {

RoomData& AddRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, bool exit) {
    levelState().rooms.push_back(New<RoomData>(x, y, w, h, kind, exit));
    return *levelState().rooms.back();
}

void UseSeed(int32_t value) {
    randomState().randomSeed = value;
    randomState().savedRandomSeed = -1;
}

int32_t SeedFor(std::initializer_list<std::array<int32_t, 3>> draws) {
    for (uint32_t seed = 1; seed < 50'000'000u; ++seed) {
        uint32_t state = seed;
        bool all = true;
        for (const auto& [lo, hi, value] : draws) {
            // The state advances before each draw, also for a -1 row, so the rows must match the
            // draws from the first one after UseSeed, with none left out.
            state = lcgNext(state);
            if (value != -1 && rangeFromDraw(state >> 8, lo, hi) != value) {
                all = false;
                break;
            }
        }
        if (all) return static_cast<int32_t>(seed);
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

}  // namespace ossar::test
