// The spot for a zone shrine.
#pragma once

#include "levellib/runtime/Point.h"

namespace ossar {

// A free cell of an ordinary room with floor on the three cells below it, or null after 50 tries
// (or at once, without a draw, when the room list is empty).
Ref<Point> GetShrinePlacementPoint();

}  // namespace ossar
