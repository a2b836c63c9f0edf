// What the room-chain builders of zones 1 to 3 share: the attempt budget, the chain of rooms
// from the start room to the exit, the wall fill around floor, the per-room torches and the one
// speed-up or slow-down trap.
#pragma once

#include <cstdint>

#include "levellib/map/RoomData.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/runtime/Text.h"

namespace ossar {

// The attempt budget shared by the placements of a floor.
class PlacementBudget {
public:
    bool Empty() const { return units_ <= 0; }
    // Takes one unit; true when that used up the budget.
    bool Take() { return --units_ <= 0; }
    // The units Take() takes until it answers true, and taking them.
    int32_t Rest() const { return units_ > 1 ? units_ : 1; }
    void TakeRest() { units_ -= Rest(); }
    int32_t Units() const { return units_; }
    void SetUnits(int32_t units) { units_ = units; }

private:
    int32_t units_ = 4999;
};

struct RoomChain {
    Ref<RoomData> r1, r2, r3, r4, r5, r6, r7;
    // Which room takes the exit: 3 (R4), 4 (R5) or 5 (R6), unless R7 was chosen.
    int32_t marker = 0;
    bool r4EndsChain = false;
    bool r5ExtendsR4 = false;
    Ref<RoomData> exitRoom;
};

// The start room, rooms 2 to 7 by the placer, the exit room and its exit. `prefix` begins every
// message ("CREATEMAP ZONE1: "). False when the budget ran out or the exit found no place.
bool BuildRoomChain(PlacementBudget& budget, RoomChain& chain, RoomDataPlacer placer, const String& prefix);

// Every empty neighbour of a floor cell gets a type-101 dirt wall; the cells of each row are
// visited left to right, or right to left.
void FillWallsAroundFloor(bool rightToLeft = false);

// Up to 500 random traps: the first enabled bounce trap becomes a speed-up or slow-down trap.
// The message gives the cell as x, separator, y.
void ReplaceOneBounceTrap(const String& prefix = u"CREATEMAP ZONE1: ", const String& separator = u", ");

struct TorchRange {
    int32_t lo;
    int32_t hi;
};

// Torches on the walls of every room and then the start room; a count is drawn for each. A shop
// takes 20 torches at a spacing of 2 when shops get torches, else none.
void PlaceRoomTorchesInRange(const String& prefix, TorchRange range, bool shopsGetTorches);

}  // namespace ossar
