// Seeds that make the shared random source give chosen draws, for the room tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ossar::test {

// The seed whose next raw step gives the 24-bit draw.
int32_t SeedBeforeDraw(uint32_t draw24);
// The first seed from 1 up whose next `count` 24-bit draws pass the test (a bounded search).
int32_t FindSeed(int32_t count, const std::function<bool(const std::vector<uint32_t>&)>& test);
void SetFloor(int32_t zone, int32_t level);
// Every floor cell's eight neighbours hold tiles.
void ExpectEnclosedFloor();
// Every tile of the level's map stands on its cell, and the map keeps its type.
void ExpectTypesKept();

}  // namespace ossar::test
