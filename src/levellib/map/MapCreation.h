// Building the current floor: special NPC rooms assigned to floors, the zone's builder run until
// it completes a passable layout, or a given level description placed as it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/runtime/Text.h"

namespace ossar {

class LevelObject;

// The builders of zones 2 to 5, behind function pointers so that tests can replace them.
struct ZoneBuilders {
    bool (*zone2)();
    bool (*zone3)();
    bool (*zone4)(bool restart);
    bool (*zone5)(bool restart);
};
ZoneBuilders& zoneBuilders();
void ResetZoneBuilders();

// Special NPC rooms, in the order of their (floor, depth) points in LevelState::specialRoomPoints.
enum SpecialRoomPoint : int32_t {
    kShrinerPoint,
    kBloodShopPoint,
    kGlassShopPoint,
    kFoodShopPoint,
    kArenaPoint,
    kTransmogrifierPoint,
    kConjurerPoint,
    kPawnbrokerPoint,
};

// Attempts until a builder completes a layout that passes the exit test; a level description
// is placed without a test. Raises SearchBoundError after createMapAttemptLimit() attempts.
void CreateMap(const LevelObject* levelObject);
void CreateMapDefault();
// An exit can be reached from (0, 0) over floors, doors and dirt walls without traps or shrines.
bool IsLayoutPassable();
// One diagnostic per trap, item or enemy standing in a wall; changes nothing.
std::vector<String> CheckMapConsistency();
// The map as diagnostic lines; changes nothing.
std::vector<String> DumpMap();

int64_t& createMapAttemptLimit();
constexpr int64_t kCreateMapAttemptLimit = 100'000;
// The redraws of one special room's point before it gives up.
int64_t& specialRoomDrawLimit();
constexpr int64_t kSpecialRoomDrawLimit = 1'000'000;

}  // namespace ossar
