// The camera's view of the floor in tiles: the level keeps the camera centre in pixels, the
// game data the view size.
#pragma once

#include <cstdint>

#include "levellib/game/Camera.h"
#include "levellib/runtime/Point.h"

namespace ossar {

// Inside the view widened by one tile.
bool IsTileWithinView(int32_t x, int32_t y);
// The cell under the camera centre.
Point CameraCell();
// Cells from the camera's cell to the edge of the view, plus one: columns in x, rows in y.
Point ViewReach();

}  // namespace ossar
