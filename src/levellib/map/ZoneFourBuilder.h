// The zone 4 floor: seven 5 x 5 room stubs in one quadrant beside the start room, set in solid
// rock and grown until they meet; the exit in the far stub, a shop, then the population.
#pragma once

#include <array>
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
// The answers of IsStubNearARoom for the rooms added, as a bit per position of the stub draws'
// window (x and y from kLow to kHigh, every quadrant's ranges): one look per draw.
class StubNearPositions {
public:
    static constexpr int32_t kLow = -17;
    static constexpr int32_t kHigh = 12;

    void Add(int32_t roomX, int32_t roomY);
    // Only for a position in the window.
    bool IsNear(int32_t x, int32_t y) const {
        return (columns_[static_cast<size_t>(x - kLow)] >> (y - kLow)) & 1u;
    }
    static bool InWindow(int32_t x, int32_t y) { return x >= kLow && x <= kHigh && y >= kLow && y <= kHigh; }
    // Every position of the box is near a room (false for a box reaching out of the window).
    bool CoversAll(int32_t xlo, int32_t xhi, int32_t ylo, int32_t yhi) const;

private:
    std::array<uint32_t, kHigh - kLow + 1> columns_{};
};
// Growing the room one cell in the direction would pass the quadrant, a size of 9, or put its new
// wall on floor.
bool IsExpansionRefused(const RoomData& room, int32_t dir, const ZoneFourQuadrant& q);

// The times a zone 4 or zone 5 builder may start over before the request ends with the bound
// error (tests lower it).
int64_t& zoneStartOverLimit();
constexpr int64_t kZoneStartOverLimit = 10'000;

}  // namespace ossar
