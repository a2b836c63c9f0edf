// Small helpers of the population tests: room records, a chosen random state, seeds for draws.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "levellib/map/RoomData.h"

namespace ossar::test {

// Appends a room record to the floor's room list.
RoomData& AddRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind = 0, bool exit = false);
// The shared random source starts from the seed, no saved seed pending.
void UseSeed(int32_t value);
// The first seed whose plain draws over the (lo, hi, value) rows give the values (-1: any).
int32_t SeedFor(std::initializer_list<std::array<int32_t, 3>> draws);

}  // namespace ossar::test
