// Spiders in dirt and stone walls.
#pragma once

#include <cstdint>

namespace ossar {

// tries draws over the dirt and stone wall cells of the map; a spider goes into each drawn
// cell that no enemy or trap takes. No draw on a map without such walls.
void PlaceWallSpiders(int32_t tries);

}  // namespace ossar
