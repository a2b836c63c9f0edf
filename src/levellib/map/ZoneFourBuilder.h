// The zone 4 floor: seven 5 x 5 room stubs in one quadrant beside the start room, set in solid
// rock and grown until they meet; the exit in the far stub, a shop, then the population.
#pragma once

#include <cstdint>

#include "levellib/map/Rect.h"

namespace ossar {

class RoomData;

// True when the floor is complete; false when it gave up (CreateMap then tries again). A layout
// that cannot be carved starts the builder over with restart set.
bool CreateMapZone4(bool restart);

struct ZoneFourQuadrant {
    Rect exitStub;
    int32_t xmin, xmax, ymin, ymax;
    // The ranges of the stub position draws.
    int32_t stubXlo, stubXhi, stubYlo, stubYhi;
};
// The quadrant of draw d (0..3).
const ZoneFourQuadrant& ZoneFourQuadrantFor(int32_t d);
// A stub at (x, y) would come within 5 cells of a listed room in both axes.
bool IsStubNearARoom(int32_t x, int32_t y);
// Growing the room one cell in the direction would pass the quadrant, a size of 9, or put its new
// wall on floor.
bool IsExpansionRefused(const RoomData& room, int32_t dir, const ZoneFourQuadrant& q);

// The times a zone 4 or zone 5 builder may start over before the request ends with the bound
// error (tests lower it).
int64_t& zoneStartOverLimit();
constexpr int64_t kZoneStartOverLimit = 10'000;

}  // namespace ossar
