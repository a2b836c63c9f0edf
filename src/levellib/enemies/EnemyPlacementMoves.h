// Placement steps that only create or move enemies of the kinds: the mole boss's skeleton row
// and the zone-3 push of the hot and cold kinds away from the map's centre.
#pragma once

#include <cstdint>

namespace ossar {

// Standing, lit skeletons on the free cells of rows -14 and -13, columns -3 to 3.
void PlaceFortissimoleSkeletons();
// Moves every enemy marked to be pushed outward, away from the origin along its larger
// coordinate, until a solid cell or a trap is next. A walk longer than the map is wide or high
// raises SearchBoundError (a map without a closed border).
void PushFlaggedEnemiesOutward();

}  // namespace ossar
