// Steps that close the floors of zones 2 to 5 in the same way.
#pragma once

#include "levellib/runtime/Text.h"

namespace ossar {

// The special rooms, then the indestructible border unless the level is being reset.
void ProcessSpecialRoomsAndBorder();
// PadWalls first.
void PadWallsAndBorder();
// Crates or barrels, chests, then the resource wall.
void PlaceContainers();

struct FloorEnd {
    bool checkConsistency = false;
    bool vudivireArea = true;
};
// Locked chests, the zone shrine, the pending tiles ended, then the end's optional steps.
void FinishFloor(FloorEnd end);

}  // namespace ossar
