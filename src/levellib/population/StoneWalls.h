// Hardening part of a floor's plain dirt walls: stone on every floor, catacomb walls in zones 3
// and 4. One draw per converted wall, plus the draws of its images.
#pragma once

#include <cstdint>

namespace ossar {

// The conversions one step makes at most.
constexpr int32_t kMaxWallConversions = 4999;

// Turns a fraction of the dirt walls (by floor, and higher in the all-zones run) into stone.
void AddStoneWalls();
// Turns a smaller fraction of the remaining dirt walls into catacomb walls (zones 3 and 4).
void AddHarderStoneWalls();

// The fractions, as the floats the steps use.
float StoneWallFraction();
float HarderStoneWallFraction();

}  // namespace ossar
