// The zone 4 floor: seven 5 x 5 room stubs in one quadrant beside the start room, set in solid
// rock and grown until they meet; the exit in the far stub, a shop, then the population.
#pragma once

#include <cstdint>

#include "levellib/map/Rect.h"

namespace ossar {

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

// The times a zone 4 or zone 5 builder may start over before the request ends with the bound
// error (tests lower it).
int64_t& zoneStartOverLimit();
constexpr int64_t kZoneStartOverLimit = 10'000;

}  // namespace ossar
